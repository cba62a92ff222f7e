// lupdate over the sources as they are written here: lupdate's parser reads only bare string
// literals, while our call sites wrap them (QStringLiteral, QString::fromLatin1 ...), name
// their context by a file constant, or go through a one-text helper bound to a context. A
// copy of each source folder is made in which those read as lupdate expects, lupdate runs on
// the copy, and then either the real .ts file is replaced by the result (update) or the
// result is checked for texts without a finished French translation (--check).
//
// tess-lupdate --lupdate <lupdate> --root <source root> [--check] [--drop-obsolete]
//              [--french-from <file>]... <ts file>:<source folder>[,<source folder>...] ...
// --french-from gives texts still without French the French of a file of lines
// "context|English<TAB>French", the form translations had before (a branch that added some).
// Paths are relative to the source root. tess-lupdate --prepared <file> shows what lupdate
// reads of one file.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

// One C string literal, with an optional encoding prefix.
const QString literal = QStringLiteral(R"((?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")");
const QString literals = QStringLiteral("%1(?:\\s*%1)*").arg(literal);
// The functions lupdate treats as translate(context, text): ours and the toolkit's.
const QString translateNames = QStringLiteral("tr2|tr|translate");

QString withoutPrefixes(QString text)
{
    // lupdate takes u"..." for "..." only without the prefix.
    static const QRegularExpression prefix(QStringLiteral(R"((?<![\w"])(?:u8|u|U|L)(?="))"));
    return text.replace(prefix, QString());
}

using Names = QHash<QString, QString>; // name -> context literal ("" when passed along)

struct Prepared
{
    QString text;
    Names constants;      // file constants holding a literal
    Names helpers;        // one-text helpers bound to a context, and translate() lookalikes
    QStringList problems; // "line: what"
};

int lineOf(const QString &text, qsizetype offset)
{
    return int(QStringView(text).left(offset).count(u'\n')) + 1;
}

// First pass over one file: literals unwrapped, its constants and helpers found.
Prepared scan(QString text, const Names &shared)
{
    Prepared out;
    // QStringLiteral("a" "b"), QString::fromLatin1("a") ... read as the literals themselves.
    static const QRegularExpression wrapped(
        QStringLiteral(R"(\b(?:QStringLiteral|QString::fromLatin1|QString::fromUtf8|QLatin1String|)"
                       R"(QLatin1StringView|QStringView|QString)\s*\(\s*(%1)\s*\))")
            .arg(literals));
    for (;;) {
        const QRegularExpressionMatch m = wrapped.match(text);
        if (!m.hasMatch())
            break;
        QString inner = withoutPrefixes(m.captured(1));
        // Keep the line count so lupdate's warnings point at the real lines.
        text.replace(m.capturedStart(), m.capturedLength(), inner);
    }

    // A context named by a file constant: const char *const context = "X"; const char X[] = "X";
    static const QRegularExpression constant(QStringLiteral(
        R"(\bconst\s+char\s*(?:\*\s*const\s+)?(\w+)\s*(?:\[\s*\])?\s*=\s*("(?:[^"\\\n]|\\.)*")\s*;)"));
    Names &constants = out.constants;
    for (auto it = constant.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        constants.insert(m.captured(1), m.captured(2));
    }

    // A helper bound to a context: QString name(const char *english) { return tr2(C, english); }
    // or a lambda alike (the text may be wrapped, the context literal or a constant, or the
    // body may call another such helper). Its calls become tr2(C, ...).
    static const QRegularExpression helper(QStringLiteral(
        R"((?:\bQString\s+(\w+)\s*\(|\bauto\s+(\w+)\s*=\s*\[[^\]]*\]\s*\())"
        R"(\s*(?:const\s+QString\s*&|const\s+char\s*\*)\s*(\w+)\s*\)\s*(?:const\s*)?)"
        R"((?:->\s*QString\s*)?\{\s*return\s+(?:\w+::)*(\w+)\s*\(\s*(?:(\w+|"[^"\n]*")\s*,\s*)?)"
        R"((?:[\w:]+\s*\(\s*)?\3\s*\)?\s*\)\s*;\s*\})"));
    static const QRegularExpression translateName(QStringLiteral("^(?:%1)$").arg(translateNames));
    // A helper taking both: QString t(const char *context, const char *english) { ... }.
    static const QRegularExpression helper2(QStringLiteral(
        R"(\bQString\s+(\w+)\s*\(\s*const\s+char\s*\*\s*(\w+)\s*,\s*(?:const\s+QString\s*&|const\s+char\s*\*)\s*(\w+))"
        R"(\s*\)\s*\{\s*return\s+(?:\w+::)*(?:tr2|tr|translate)\s*\(\s*\2\s*,\s*(?:[\w:]+\s*\(\s*)?\3\s*\)?\s*\)\s*;\s*\})"));
    Names &helpers = out.helpers;
    for (auto it = helper.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        const QString callee = m.captured(4);
        QString context = m.captured(5);
        if (context.isEmpty()) {
            // return other(english): bound to the context of that helper.
            context = helpers.value(callee, shared.value(callee));
        } else if (translateName.match(callee).hasMatch()) {
            if (!context.startsWith(u'"'))
                context = constants.value(context);
        } else {
            context.clear();
        }
        if (!context.isEmpty())
            helpers.insert(name, context);
    }
    for (auto it = helper2.globalMatch(text); it.hasNext();)
        helpers.insert(it.next().captured(1), QString());
    out.text = text;
    return out;
}

// Second pass: calls of the helpers (the file's own, else those other files of the library
// declare) and contexts named by constants read as translate() calls with literals.
Prepared finish(Prepared out, const Names &shared)
{
    QString &text = out.text;
    Names helpers = shared;
    helpers.insert(out.helpers);
    const Names &constants = out.constants;
    for (auto h = helpers.cbegin(); h != helpers.cend(); ++h) {
        const QRegularExpression call(
            QStringLiteral(R"((?<![\w.>:])%1\s*\()").arg(QRegularExpression::escape(h.key())));
        text.replace(call, h.value().isEmpty() ? QStringLiteral("tr2(")
                                               : QStringLiteral("tr2(%1, ").arg(h.value()));
    }

    // Constants in the context position, of calls and of QT_TRANSLATE_NOOP marks.
    for (auto c = constants.cbegin(); c != constants.cend(); ++c) {
        const QRegularExpression call(
            QStringLiteral(R"(\b(%1|QT_TRANSLATE_NOOP)\s*\(\s*%2\s*,)")
                .arg(translateNames, QRegularExpression::escape(c.key())));
        text.replace(call, QStringLiteral("\\1(%1,").arg(c.value()));
    }

    // translate(context, text, languageId): lupdate takes a third argument for a comment.
    static const QRegularExpression languageArgument(
        QStringLiteral(R"(\b((?:%1)\s*\(\s*"[^"\n]*"\s*,\s*%2)\s*,\s*[\w:.]+\s*\))")
            .arg(translateNames, literals));
    text.replace(languageArgument, QStringLiteral("\\1)"));

    // A literal text whose context lupdate cannot know would be missed without a word.
    static const QRegularExpression unknownContext(
        QStringLiteral(
            R"((?<![\w])(?:%1|QT_TRANSLATE_NOOP)\s*\(\s*([A-Za-z_][\w.:>-]*)\s*,\s*(%2))")
            .arg(translateNames, literal));
    for (auto it = unknownContext.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.problems << QStringLiteral("%1: the text %2 has the context %3, which lupdate cannot "
                                       "read; name it with a literal or a file constant, or mark "
                                       "the text with QT_TRANSLATE_NOOP")
                            .arg(lineOf(text, m.capturedStart()))
                            .arg(m.captured(2), m.captured(1));
    }
    return out;
}

Prepared prepare(const QString &text)
{
    return finish(scan(text, {}), {});
}

struct Unit
{
    QString ts;
    QStringList folders;
};

void print(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// Whether a source under `folder` belongs to another unit: a subfolder with a translation
// file of its own (its i18n/*.ts) is that file's, and i18n folders hold tools, not texts.
bool ofAnotherUnit(const QString &folder, const QString &source)
{
    const QStringList parts = QDir(folder).relativeFilePath(source).split(u'/');
    QDir dir(folder);
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] == u"i18n" || !dir.cd(parts[i]))
            return true;
        if (!QDir(dir.filePath(QStringLiteral("i18n")))
                 .entryList({QStringLiteral("*.ts")}, QDir::Files)
                 .isEmpty())
            return true;
    }
    return false;
}

// Copies the sources of `folders` prepared for lupdate into `mirror`, under the same paths.
bool copyPrepared(const QString &root, const QStringList &folders, const QString &mirror,
                  QStringList *problems)
{
    QMap<QString, Prepared> files; // relative path -> first pass
    Names shared, ambiguous;
    for (const QString &folder : folders) {
        QDirIterator it(QDir(root).filePath(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            if (ofAnotherUnit(QDir(root).filePath(folder), source))
                continue;
            QFile in(source);
            if (!in.open(QIODevice::ReadOnly))
                return false;
            const Prepared first = scan(QString::fromUtf8(in.readAll()), shared);
            for (auto h = first.helpers.cbegin(); h != first.helpers.cend(); ++h) {
                // A name bound to different contexts in two files is used only where defined.
                if (shared.contains(h.key()) && shared.value(h.key()) != h.value())
                    ambiguous.insert(h.key(), QString());
                shared.insert(h.key(), h.value());
            }
            files.insert(QDir(root).relativeFilePath(source), first);
        }
    }
    for (auto a = ambiguous.cbegin(); a != ambiguous.cend(); ++a)
        shared.remove(a.key());
    for (auto f = files.cbegin(); f != files.cend(); ++f) {
        const Prepared prepared = finish(f.value(), shared);
        for (const QString &p : prepared.problems)
            problems->append(f.key() + u':' + p);
        const QString target = QDir(mirror).filePath(f.key());
        QDir().mkpath(QFileInfo(target).path());
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(prepared.text.toUtf8()) < 0)
            return false;
    }
    return true;
}

// The messages of a .ts file lacking a finished translation, as "context "text": why".
// Where the file was seen is told relative to `root`.
QStringList unfinished(const QString &tsFile, const QString &root)
{
    QStringList problems;
    QFile f(tsFile);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot be read")};
    QXmlStreamReader xml(&f);
    QString context, source, type, translation, where;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"name")
                context = xml.readElementText();
            else if (xml.name() == u"message")
                source.clear(), translation.clear(), type.clear(), where.clear();
            else if (xml.name() == u"location" && where.isEmpty()) {
                const QString file = QFileInfo(tsFile).dir().filePath(
                    xml.attributes().value(QStringLiteral("filename")).toString());
                where = QStringLiteral(" (%1:%2)")
                            .arg(QDir(root).relativeFilePath(QDir::cleanPath(file)),
                                 xml.attributes().value(QStringLiteral("line")).toString());
            } else if (xml.name() == u"source")
                source = xml.readElementText();
            else if (xml.name() == u"translation") {
                type = xml.attributes().value(QStringLiteral("type")).toString();
                translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == u"message") {
            QString why;
            if (type == u"vanished" || type == u"obsolete")
                why = QStringLiteral("no longer in the sources (was its English changed? its "
                                     "French is \"%1\")")
                          .arg(translation);
            else if (type == u"unfinished" && !translation.isEmpty())
                why = QStringLiteral("the French \"%1\" is not confirmed").arg(translation);
            else if (type == u"unfinished" || translation.isEmpty())
                why = QStringLiteral("has no French translation");
            if (!why.isEmpty())
                problems << QStringLiteral("%1 \"%2\"%3: %4").arg(context, source, where, why);
        }
    }
    if (xml.hasError())
        problems << QStringLiteral("not a valid .ts file: %1").arg(xml.errorString());
    return problems;
}

using Frenches = QHash<QString, QString>; // "context|English" -> French

void readFrenches(const QString &file, Frenches *out)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    for (QString line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype tab = line.indexOf(u'\t');
        if (tab > 0 && !line.startsWith(u'#'))
            out->insert(line.left(tab),
                        line.mid(tab + 1).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    }
}

QString unescaped(QString xml)
{
    return xml.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped().replace(QStringLiteral("'"), QStringLiteral("&apos;"));
}

// Fills the empty translations of a .ts file as lupdate wrote it (one element a line).
void fillFrom(const QString &tsFile, const Frenches &frenches)
{
    QFile f(tsFile);
    if (frenches.isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    f.close();
    static const QRegularExpression name(QStringLiteral("^\\s*<name>(.*)</name>$"));
    static const QRegularExpression source(QStringLiteral("^\\s*<source>(.*)</source>$"));
    QString context, english;
    for (QString &line : lines) {
        if (const auto m = name.match(line); m.hasMatch())
            context = unescaped(m.captured(1));
        else if (const auto s = source.match(line); s.hasMatch())
            english = unescaped(s.captured(1));
        else if (line.trimmed() == u"<translation type=\"unfinished\"></translation>") {
            const auto it = frenches.constFind(context + u'|' + english);
            if (it != frenches.constEnd())
                line = line.left(line.indexOf(u'<')) + QStringLiteral("<translation>") +
                       escaped(*it) + QStringLiteral("</translation>");
        }
    }
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(lines.join(u'\n').toUtf8());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == u"--prepared") {
        // What lupdate reads of one file, for whoever wonders why a text is not found.
        QFile in(args[1]);
        if (!in.open(QIODevice::ReadOnly))
            return 2;
        const Prepared prepared = prepare(QString::fromUtf8(in.readAll()));
        std::fputs(prepared.text.toUtf8().constData(), stdout);
        for (const QString &p : prepared.problems)
            print(p);
        return 0;
    }
    QString lupdate, root;
    bool check = false, dropObsolete = false;
    Frenches frenches;
    QList<Unit> units;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == u"--lupdate" && !args.isEmpty())
            lupdate = args.takeFirst();
        else if (a == u"--root" && !args.isEmpty())
            root = args.takeFirst();
        else if (a == u"--check")
            check = true;
        else if (a == u"--drop-obsolete")
            dropObsolete = true;
        else if (a == u"--french-from" && !args.isEmpty())
            readFrenches(args.takeFirst(), &frenches);
        else if (a.contains(u':'))
            units.append({a.section(u':', 0, 0), a.section(u':', 1).split(u',')});
        else {
            print(QStringLiteral("unknown argument %1").arg(a));
            return 2;
        }
    }
    if (lupdate.isEmpty() || root.isEmpty() || units.isEmpty()) {
        print(QStringLiteral("usage: tess-lupdate --lupdate <lupdate> --root <source root> "
                             "[--check] [--drop-obsolete] [--french-from <file>]... "
                             "<ts file>:<folder>[,<folder>...] ..."));
        return 2;
    }

    int failures = 0;
    for (const Unit &unit : units) {
        QTemporaryDir mirror;
        QStringList problems;
        bool copied = mirror.isValid();
        copied = copied && copyPrepared(root, unit.folders, mirror.path(), &problems);
        const QString realTs = QDir(root).filePath(unit.ts);
        const QString mirrorTs = QDir(mirror.path()).filePath(unit.ts);
        QDir().mkpath(QFileInfo(mirrorTs).path());
        if (!copied || !QFile::copy(realTs, mirrorTs)) {
            print(QStringLiteral("%1: cannot prepare the sources").arg(unit.ts));
            ++failures;
            continue;
        }
        // The .ts files keep no source lines (they would change with every edit); the check
        // tells them.
        QStringList lupdateArgs{
            QStringLiteral("-silent"), QStringLiteral("-locations"),
            check ? QStringLiteral("absolute") : QStringLiteral("none"),
            // The toolkit's tr(context, text) is a translate(); no code here calls QObject::tr.
            QStringLiteral("-tr-function-alias"),
            QStringLiteral("tr=QObjectTrIsNotUsedHere,translate+=tr2,translate+=tr")};
        if (dropObsolete && !check)
            lupdateArgs << QStringLiteral("-no-obsolete");
        for (const QString &folder : unit.folders)
            lupdateArgs << QDir(mirror.path()).filePath(folder);
        lupdateArgs << QStringLiteral("-ts") << mirrorTs;
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(lupdate, lupdateArgs);
        if (!run.waitForFinished(120000) || run.exitStatus() != QProcess::NormalExit ||
            run.exitCode() != 0) {
            print(QStringLiteral("%1: lupdate failed: %2")
                      .arg(unit.ts, QString::fromUtf8(run.readAll())));
            ++failures;
            continue;
        }
        // lupdate's own warnings name a line of the copy; they are about the real file.
        for (const QString &line : QString::fromUtf8(run.readAll()).split(u'\n'))
            if (!line.trimmed().isEmpty())
                problems << QString(line).replace(mirror.path() + u'/', QString());
        if (check) {
            for (const QString &p : unfinished(mirrorTs, mirror.path()))
                problems << unit.ts + QStringLiteral(": ") + p;
        } else {
            fillFrom(mirrorTs, frenches);
            if (!QFile::remove(realTs) || !QFile::copy(mirrorTs, realTs))
                problems << QStringLiteral("%1: cannot be written").arg(unit.ts);
        }
        for (const QString &p : problems)
            print(p);
        failures += int(problems.size());
    }
    return failures == 0 ? 0 : 1;
}
