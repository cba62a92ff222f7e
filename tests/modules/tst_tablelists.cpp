// The printed lists of a company's tables and of the time sheet, run as the desktop runs them.
#include "Fixtures.h"
#include "ModuleFixture.h"
#include "TestMain.h"

#include "toolkit/PrintedList.h"

#include "data/Schemas.h"
#include "platform/Clock.h"
#include "platform/Table.h"
#include "shell/LogoMain.h"
#include "timeclock/TimerSchemas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTest>

namespace {

platform::TableSchema schemaOf(const QString &table)
{
    const QList<platform::TableSchema> all{schemas::cli(),   schemas::sup(),   schemas::glm(),
                                           schemas::emp(),   schemas::tbdos(), schemas::tbtask(),
                                           schemas::tbtmpd()};
    for (const platform::TableSchema &s : all)
        if (s.fileName.startsWith(table + u'.', Qt::CaseInsensitive))
            return s;
    return {};
}

} // namespace

class TestTableLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModuleInstallation> m_install;
    std::unique_ptr<ScriptedUi> m_ui;

    void addRow(const QString &table, const QVariantMap &values)
    {
        platform::Table t;
        t.setDatabaseName(m_install->dataFolder() + "1");
        schemas::declare(t, schemaOf(table));
        t.open();
        t.append();
        for (auto it = values.begin(); it != values.end(); ++it)
            t.fieldByName(it.key()).setValue(it.value());
        t.post();
    }

    void book(const QString &employee, const QDate &date, double hours, double rate)
    {
        addRow("tbtmpd", {{"Tbtmpd_employee", employee},
                          {"Tbtmpd_date", date},
                          {"Tbtmpd_client", "C1"},
                          {"Tbtmpd_file", 1},
                          {"Tbtmpd_task", 2},
                          {"Tbtmpd_hours", hours},
                          {"Tbtmpd_rate", rate},
                          {"Tbtmpd_total_pay", hours * rate}});
    }

    // Runs the option; `filter` answers the time sheet list's question first.
    QList<QStringList> listOf(const QString &code, const std::function<void(QDialog &)> &also = {})
    {
        QList<QStringList> rows;
        m_ui->queueDialog({{}, QDialog::Rejected, [&](QDialog &d) {
                               auto *list = dynamic_cast<toolkit::PrintedList *>(&d);
                               QVERIFY2(list, qPrintable(d.objectName()));
                               for (const QStringList &row : list->rows()) {
                                   QStringList copy;
                                   for (const QString &cell : row)
                                       copy << QString(cell.constData(), cell.size());
                                   rows << copy;
                               }
                               if (also)
                                   also(d);
                           }});
        LogoAppForm->RunOption(code);
        return rows;
    }

    void askTimeSheet(const QString &employee, const QDate &from, const QDate &to)
    {
        m_ui->queueDialog({"tb04", QDialog::Accepted, [=](QDialog &d) {
                               auto *box = d.findChild<QComboBox *>("Employee");
                               box->setCurrentIndex(box->findData(employee));
                               d.findChild<QDateEdit *>("From")->setDate(from);
                               d.findChild<QDateEdit *>("To")->setDate(to);
                           }});
    }

private slots:
    void init()
    {
        TESS_REQUIRE_MODULE_BACKEND();
        m_install = std::make_unique<ModuleInstallation>();
        m_ui = std::make_unique<ScriptedUi>();
        setAdministratorPassword(*m_install);
        loginAs(*m_ui, "kivu");
    }
    void cleanup()
    {
        destroyApplicationObjects();
        platform::setNow({});
        m_ui.reset();
        m_install.reset();
    }

    void inTheOrderOfTheIndex_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantList>("keys"); // written in this order
        QTest::addColumn<QVariantMap>("also");  // the other values of every row
        QTest::addColumn<int>("column");        // one more column checked
        QTest::addColumn<QString>("shown");
        QTest::newRow("clients") << "ar03"
                                 << "cli"
                                 << "Cli_code" << QVariantList{"C3", "C1", "C2"}
                                 << QVariantMap{{"Cli_current_bal", 12.5}} << 9 << "12.50";
        QTest::newRow("suppliers") << "ap02"
                                   << "sup"
                                   << "Sup_code" << QVariantList{"S2", "S10", "S1"}
                                   << QVariantMap{{"Sup_name", "Acme"}} << 1 << "Acme";
        QTest::newRow("accounts") << "gl15"
                                  << "glm"
                                  << "Glm_account" << QVariantList{2000, 1000, 10000}
                                  << QVariantMap{{"Glm_Description", "D"}, {"Glm_summarize", "N"}}
                                  << 3 << "N";
        QTest::newRow("employees") << "tb18"
                                   << "emp"
                                   << "Emp_Code" << QVariantList{"E2", "E1"}
                                   << QVariantMap{{"Emp_MR_19C", 45}} << 6 << "45.00";
        QTest::newRow("tasks") << "tb102"
                               << "tbtask"
                               << "Tbtask_task" << QVariantList{30, 4, 100}
                               << QVariantMap{{"Tbtask_rate", 80}} << 3 << "80.00";
        QTest::newRow("files") << "tb101"
                               << "tbdos"
                               << "Tbdos_doss" << QVariantList{7, 2}
                               << QVariantMap{{"Tbdos_client", "C1"}, {"Tbdos_description", "Job"}}
                               << 2 << "Job";
    }
    void inTheOrderOfTheIndex()
    {
        QFETCH(QString, option);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QVariantList, keys);
        QFETCH(QVariantMap, also);
        QFETCH(int, column);
        QFETCH(QString, shown);
        for (const QVariant &k : keys) {
            QVariantMap row = also;
            row.insert(key, k);
            addRow(table, row);
        }
        const QList<QStringList> rows = listOf(option);
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));
        const int keyColumn = table == u"tbdos" ? 1 : 0;
        QStringList listed, expected;
        for (const QStringList &row : rows)
            listed << row[keyColumn];
        for (const QVariant &k : keys)
            expected << k.toString();
        std::sort(expected.begin(), expected.end(), [&](const QString &a, const QString &b) {
            return keys[0].typeId() == QMetaType::Int ? a.toInt() < b.toInt() : a < b;
        });
        QCOMPARE(listed, expected);
        QCOMPARE(rows[0][column], shown);
    }

    void timeSheetEntriesOfOneEmployeeBetweenTwoDates()
    {
        addRow("emp", {{"Emp_Code", "E1"}, {"Emp_Name", "Eve"}});
        addRow("emp", {{"Emp_Code", "E2"}, {"Emp_Name", "Paul"}});
        book("E1", QDate(2026, 3, 2), 1.5, 40);
        book("E1", QDate(2026, 3, 9), 0.25, 80);
        book("E1", QDate(2026, 4, 1), 2, 40); // after the range
        book("E2", QDate(2026, 3, 3), 3, 50);
        askTimeSheet("E1", QDate(2026, 3, 1), QDate(2026, 3, 31));
        const QList<QStringList> rows = listOf("tb04");
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].mid(2), (QStringList{"C1", "1", "2", "1.5", "40.00", "60.00"}));
        QCOMPARE(rows[1].mid(5), (QStringList{"0.25", "80.00", "20.00"}));
        QCOMPARE(rows[2], (QStringList{"E1", "Total", "", "", "", "1.75", "", "80.00"}));
        QCOMPARE(rows[3].mid(5), (QStringList{"1.75", "", "80.00"}));
    }

    void timeSheetEntriesOfEveryEmployeeTotalled()
    {
        book("E2", QDate(2026, 3, 3), 3, 50);
        book("E1", QDate(2026, 3, 2), 1, 40);
        askTimeSheet({}, QDate(2026, 1, 1), QDate(2026, 12, 31));
        const QList<QStringList> rows = listOf("tb04");
        QStringList firstColumn;
        for (const QStringList &row : rows)
            firstColumn << row[0] + u'/' + row[1];
        QCOMPARE(firstColumn.size(), 5);
        QCOMPARE(rows[0][0], QStringLiteral("E1"));
        QCOMPARE(rows[1], (QStringList{"E1", "Total", "", "", "", "1", "", "40.00"}));
        QCOMPARE(rows[3], (QStringList{"E2", "Total", "", "", "", "3", "", "150.00"}));
        QCOMPARE(rows[4].last(), QStringLiteral("190.00"));
    }

    void timeSheetRefusesDatesTheWrongWayRound()
    {
        askTimeSheet({}, QDate(2026, 3, 31), QDate(2026, 3, 1));
        LogoAppForm->RunOption("tb04");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->messages, QStringList{"The first date is after the last."});
    }

    void timeSheetToPdf()
    {
        book("E1", QDate(2026, 3, 2), 1.5, 40);
        askTimeSheet({}, QDate(2026, 3, 1), QDate(2026, 3, 31));
        const QString file = m_install->path() + "/time.pdf";
        listOf("tb04", [this, file](QDialog &d) {
            m_ui->queueDialog({"ExportPdf", QDialog::Accepted, [file](QDialog &chooser) {
                                   static_cast<QFileDialog &>(chooser).selectFile(file);
                               }});
            d.findChild<QPushButton *>("Pdf")->click();
        });
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    }

    void aLongListRunsOntoFurtherPages()
    {
        for (int i = 1; i <= 250; ++i)
            addRow("cli", {{"Cli_code", QString::asprintf("C%04d", i)}, {"Cli_name", "Client"}});
        const QString file = m_install->path() + "/clients.pdf";
        listOf("ar03", [this, file](QDialog &d) {
            m_ui->queueDialog({"ExportPdf", QDialog::Accepted, [file](QDialog &chooser) {
                                   static_cast<QFileDialog &>(chooser).selectFile(file);
                               }});
            d.findChild<QPushButton *>("Pdf")->click();
        });
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(pdf.readAll());
        // Page objects are written uncompressed; some 70 rows fit an A4 page.
        const qsizetype pages = text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b")));
        QVERIFY2(pages >= 3 && pages <= 6, qPrintable(QString::number(pages)));
    }

    void frenchHeadings()
    {
        LinkSection.LanguageId = 21062;
        addRow("tbtask", {{"Tbtask_task", 1}, {"Tbtask_desc", "Audit"}});
        QString title;
        listOf("tb102", [&title](QDialog &d) {
            title = QString(d.windowTitle().constData(), d.windowTitle().size());
        });
        QCOMPARE(title, QStringLiteral("Liste des tâches"));
    }
};

TESS_TEST_MAIN(TestTableLists)
#include "tst_tablelists.moc"
