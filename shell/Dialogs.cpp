/*
 * Builds the desktop's modal dialogs in code, with widgets at fixed pixel positions, and stores
 * the first personal password. The constructors share one order: setUp() sizes the dialog and
 * connects it to language changes, the widgets are created as its children, and retranslate()
 * fills in their texts. A language change runs retranslate() again, so a text set elsewhere keeps
 * its old language. TGet_password checks its input and writes to the user table before it closes;
 * the other dialogs just close with accept or reject and leave the typed text to their caller.
 */
#include "Dialogs.h"
#include "Application.h"
#include "Session.h"

#include "data/DataModules.h"
#include "data/Installation.h"
#include "data/UserPasswords.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/Passwords.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>

namespace {

// Places the dialog in the middle of its screen each time it is shown, before it is mapped.
// Left to itself a dialog shown again keeps the place the window system last reported,
// which on X11 is its client area's: each showing then lands a title bar lower.
class ScreenCentre final : public QObject
{
public:
    using QObject::QObject;

protected:
    // Runs before the dialog handles its own show event, while a move still comes ahead of the
    // mapping. Spontaneous show events come from the window system, for instance when a minimised
    // window returns, and must not pull back a dialog the user has moved.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast relies on setUp(), which installs this filter on dialogs and nothing else.
        auto *dialog = static_cast<QWidget *>(watched);
        if (event->type() != QEvent::Show || event->spontaneous() || !dialog->isWindow())
            return false;
        // The parent decides the screen, so on a desktop with several monitors the dialog opens
        // where the main window is.
        const QWidget *anchor = dialog->parentWidget() ? dialog->parentWidget() : dialog;
        const QScreen *screen =
            anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return false;
        const QRect area = screen->availableGeometry();
        // Without a native window there are no margins to ask for, and the bare size is centred
        // instead.
        const QMargins frame =
            dialog->windowHandle() ? dialog->windowHandle()->frameMargins() : QMargins();
        const QSize outer = dialog->size().grownBy(frame);
        // move() places the corner of the frame, not of the client area, so the frame has to be
        // counted. A dialog of 298 by 209 with margins of 1 at the sides and bottom and 30 on top
        // is 300 by 240 outside; in an area of 1920 by 1080 at 0,0 it goes to 810,420.
        dialog->move(area.x() + (area.width() - outer.width()) / 2,
                     area.y() + (area.height() - outer.height()) / 2);
        // False lets the event travel on to the dialog, which still has to process it.
        return false;
    }
};

// Takes the concrete dialog type, because retranslate() is looked up in it at compile time. The
// filter is a child of the dialog and the connection has the dialog as its receiver, so both end
// with it.
template <typename Dialog> void setUp(Dialog *dialog, const char *name, QSize size)
{
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setModal(true);
    dialog->setFixedSize(size);
    dialog->installEventFilter(new ScreenCentre(dialog));
    QObject::connect(&platform::Localisation::instance(), &platform::Localisation::languageChanged,
                     dialog, &Dialog::retranslate);
}

// The parent owns the widget and deletes it. The geometry is relative to that parent: a label
// inside Panel1 counts from the panel's corner, not the dialog's.
template <typename T> T *named(QWidget *parent, const char *name, QRect geometry)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

// The text is read as Latin-1, so a literal passed here must stay within that character set.
QString t(const char *context, const char *english)
{
    return platform::tr2(context, QString::fromLatin1(english));
}

// Leaves the clicked signal unconnected: TGet_password has to check its fields before closing,
// while the other callers connect it straight to accept().
QPushButton *okButton(QDialog *dialog, QRect geometry, const char *name = "OKBtn")
{
    auto *b = named<QPushButton>(dialog, name, geometry);
    b->setText(QStringLiteral("OK"));
    b->setDefault(true);
    return b;
}

// Connects reject() but sets no text, since the caption depends on the language and comes from the
// caller's retranslate().
QPushButton *cancelButton(QDialog *dialog, QRect geometry)
{
    auto *b = named<QPushButton>(dialog, "CancelBtn", geometry);
    QObject::connect(b, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}

// QT_TRANSLATE_NOOP marks a text for the translation tools and yields it unchanged; the lookup
// happens in TTipsDlg::retranslate(). The context there must be the same "TipsDlg", or the
// translations are not found.
const char *const tipParagraphs[] = {
    QT_TRANSLATE_NOOP("TipsDlg", "Welcome to Tessellan."),
    QT_TRANSLATE_NOOP(
        "TipsDlg",
        "Behind is the Accounting Desktop.  From the Desktop you can easily access any option from "
        "any module by selecting it from the menu at the top of the Desktop or by clicking on the "
        "right mouse button."),
    QT_TRANSLATE_NOOP(
        "TipsDlg",
        "You can add Shortcuts to your Desktop.  A Shortcut provides easy access to an option "
        "without having to go to the menu or clicking on the right mouse button."),
    QT_TRANSLATE_NOOP(
        "TipsDlg",
        "To create a Shortcut click on the right mouse button and choose the Shortcut option of "
        "the Popup Menu."),
    QT_TRANSLATE_NOOP(
        "TipsDlg",
        "You can alter the appearance (Background image) of your Desktop.  To do so click on the "
        "right mouse button and choose the Properties option of the Popup Menu."),
    QT_TRANSLATE_NOOP(
        "TipsDlg",
        "To learn more about customizing your Accounting Desktop please refer to the Introduction "
        "section of the on-line Help system."),
};

const char welcomeText[] = QT_TRANSLATE_NOOP(
    "Get_password",
    "Welcome to Tessellan.  To continue, please enter your personal password.  The password "
    "can contain any combination of letters and/or numbers.  You will be prompted for your "
    "password every time you attempt to enter Tessellan so please keep it available for easy "
    "reference.  This message will not appear the next time you access Tessellan.");

// The program's picture: a few tiles of the tessellation the product is named after.
QPixmap programPicture()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 128));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor shades[] = {QColor(255, 255, 255), QColor(170, 215, 215), QColor(90, 170, 170)};
    for (int row = 0; row < 4; ++row)
        for (int col = -1; col < 5; ++col) {
            // Odd rows are shifted by half a tile. Column -1 fills the gap this leaves at the left
            // edge: in row 1 it starts at x = -8 and reaches into the picture up to 8.
            const qreal x = col * 16 + (row % 2 ? 8 : 0), y = row * 16;
            QPainterPath tile;
            tile.moveTo(x, y + 16);
            tile.lineTo(x + 8, y);
            tile.lineTo(x + 16, y + 16);
            tile.closeSubpath();
            // Adding 3 keeps the index from going negative without changing the pattern: row 0,
            // column -1 gives 2 % 3 = 2, where -1 % 3 would be -1, outside the array.
            p.fillPath(tile, shades[(row + col + 3) % 3]);
        }
    return QPixmap::fromImage(image);
}

} // namespace

void upperCaseLetters(QLineEdit *edit)
{
    // textEdited reports the user's edits and not setText(), so the call below does not start this
    // handler again. For the same reason a text set by code is not converted.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        // setText() puts the cursor at the end. With "b" typed between the letters of "AC" the
        // cursor is at 2; without this line it would jump to 3 and the next letter would land
        // after the C.
        edit->setCursorPosition(cursor);
    });
}

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setUp(this, "AboutBox", QSize(298, 209));
    Panel1 = named<QFrame>(this, "Panel1", QRect(8, 8, 281, 161));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    ProgramIcon = named<QLabel>(Panel1, "ProgramIcon", QRect(8, 8, 65, 57));
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(programPicture());
    ProductName = named<QLabel>(Panel1, "ProductName", QRect(88, 16, 180, 20));
    ProductName->setText(QStringLiteral("Tessellan"));
    QFont big = ProductName->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    ProductName->setFont(big);
    Version = named<QLabel>(Panel1, "Version", QRect(88, 44, 180, 16));
    Version->setText(QStringLiteral("Version 1.0"));
    OKButton = okButton(this, QRect(111, 178, 75, 25), "OKButton");
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    retranslate();
}

void TAboutBox::retranslate()
{
    setWindowTitle(t("AboutBox", "About"));
}

TPasswordDlg::TPasswordDlg(QWidget *parent) : QDialog(parent)
{
    setUp(this, "PasswordDlg", QSize(233, 138));
    Label1 = named<QLabel>(this, "Label1", QRect(8, 9, 217, 16));
    Password = named<QLineEdit>(this, "Password", QRect(8, 27, 217, 21));
    Password->setEchoMode(QLineEdit::Password);
    // Must match the field in TGet_password: a password entered there as "abc" is hashed as "ABC",
    // so the same keys have to give the same text here.
    upperCaseLetters(Password);
    Label1->setBuddy(Password);
    DesktopCheckBox = named<QCheckBox>(this, "DesktopCheckBox", QRect(8, 58, 217, 17));
    OKBtn = okButton(this, QRect(30, 102, 75, 25));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    CancelBtn = cancelButton(this, QRect(124, 102, 75, 25));
    retranslate();
}

void TPasswordDlg::retranslate()
{
    setWindowTitle(t("PasswordDlg", "Password Dialog"));
    Label1->setText(t("PasswordDlg", "Enter password:"));
    DesktopCheckBox->setText(t("PasswordDlg", "Use Standard Desktop"));
    CancelBtn->setText(t("PasswordDlg", "Cancel"));
}

TTipsDlg::TTipsDlg(QWidget *parent) : QDialog(parent)
{
    setUp(this, "TipsDlg", QSize(402, 280));
    Panel1 = named<QFrame>(this, "Panel1", QRect(8, 8, 105, 225));
    Panel1->setFrameShape(QFrame::Panel);
    Image1 = named<QLabel>(Panel1, "Image1", QRect(1, 1, 103, 223));
    Image1->setScaledContents(true);
    Image1->setPixmap(programPicture());
    Memo1 = named<QTextEdit>(this, "Memo1", QRect(120, 8, 274, 225));
    Memo1->setReadOnly(true);
    Memo1->setFont(QFont(QStringLiteral("Arial"), 9));
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Base, QColor(192, 192, 192));
    Memo1->setPalette(p);
    CheckBox1 = named<QCheckBox>(this, "CheckBox1", QRect(8, 246, 290, 17));
    OKBtn = okButton(this, QRect(318, 242, 75, 25));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    retranslate();
}

void TTipsDlg::retranslate()
{
    setWindowTitle(t("TipsDlg", "Tip"));
    QStringList paragraphs;
    // Each paragraph is a translation unit of its own; the blank lines between them are added here
    // and are not part of the translated texts.
    for (const char *p : tipParagraphs)
        paragraphs << t("TipsDlg", p);
    Memo1->setPlainText(paragraphs.join(QStringLiteral("\n\n")));
    CheckBox1->setText(t("TipsDlg", "Do not show this tip again"));
}

TCompPasswd_frm::TCompPasswd_frm(QWidget *parent) : QDialog(parent)
{
    setUp(this, "CompPasswd_frm", QSize(233, 150));
    CompanyLabel = named<QLabel>(this, "CompanyLabel", QRect(8, 8, 217, 32));
    CompanyLabel->setWordWrap(true);
    // The name comes from the company table. Under the label's automatic format detection, a name
    // containing something like "<b>" could be taken for markup instead of being shown as it is.
    CompanyLabel->setTextFormat(Qt::PlainText);
    Label1 = named<QLabel>(this, "Label1", QRect(8, 47, 217, 16));
    Password = named<QLineEdit>(this, "Password", QRect(8, 65, 217, 21));
    // No upperCaseLetters() here, unlike the personal password fields: the text reaches the check
    // in CompanySwitch::choose() with its case as typed.
    Password->setEchoMode(QLineEdit::Password);
    Label1->setBuddy(Password);
    OKBtn = okButton(this, QRect(30, 114, 75, 25));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    CancelBtn = cancelButton(this, QRect(124, 114, 75, 25));
    retranslate();
}

void TCompPasswd_frm::setCompany(const QString &name)
{
    // The name is kept, not just shown, so that retranslate() can build the sentence again in
    // another language.
    m_company = name;
    retranslate();
}

void TCompPasswd_frm::retranslate()
{
    setWindowTitle(t("CompPasswd_frm", "Password Dialog"));
    CompanyLabel->setText(
        t("CompPasswd_frm", "The company %1 has a password of its own.").arg(m_company));
    Label1->setText(t("CompPasswd_frm", "Enter password:"));
    CancelBtn->setText(t("CompPasswd_frm", "Cancel"));
}

TGet_password::TGet_password(Application &app, QWidget *parent) : QDialog(parent), m_app(app)
{
    setUp(this, "Get_password", QSize(353, 295));
    // CustomizeWindowHint drops the default title bar controls and WindowTitleHint brings back the
    // title, so there is no close button to leave by.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Memo1 = named<QTextEdit>(this, "Memo1", QRect(0, 0, 353, 137));
    Memo1->setReadOnly(true);
    // Keeps the welcome text out of the tab order, so typing can start in the password field.
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Base, QColor(0, 128, 128));
    p.setColor(QPalette::Text, Qt::white);
    Memo1->setPalette(p);
    QFont f = Memo1->font();
    f.setPointSize(10);
    Memo1->setFont(f);
    Label1 = named<QLabel>(this, "Label1", QRect(16, 150, 321, 16));
    Password = named<QLineEdit>(this, "Password", QRect(16, 170, 321, 21));
    Label2 = named<QLabel>(this, "Label2", QRect(16, 200, 321, 16));
    Confirm = named<QLineEdit>(this, "Confirm", QRect(16, 220, 321, 21));
    for (QLineEdit *edit : {Password, Confirm}) {
        edit->setEchoMode(QLineEdit::Password);
        upperCaseLetters(edit);
    }
    Label1->setBuddy(Password);
    Label2->setBuddy(Confirm);
    OKBtn = okButton(this, QRect(92, 258, 75, 25));
    connect(OKBtn, &QPushButton::clicked, this, &TGet_password::OKBtnClick);
    CancelBtn = cancelButton(this, QRect(186, 258, 75, 25));
    retranslate();
}

void TGet_password::retranslate()
{
    setWindowTitle(t("Get_password", "Your Password"));
    Memo1->setPlainText(t("Get_password", welcomeText));
    Label1->setText(t("Get_password", "Enter your password here"));
    Label2->setText(t("Get_password", "Enter it again"));
    CancelBtn->setText(t("Get_password", "Cancel"));
}

// Closes the dialog when the database work has run to its end; after a refused input or an error
// it stays open for another try.
void TGet_password::OKBtnClick()
{
    const QString typed = Password->text();
    if (typed.isEmpty())
        return;
    // Enter after the first field goes on to the second.
    if (Confirm->text().isEmpty()) {
        Confirm->setFocus();
        return;
    }
    if (Confirm->text() != typed) {
        platform::ui().message(
            t("Get_password", "The two passwords differ. Type the same password twice."));
        Password->clear();
        Confirm->clear();
        Password->setFocus();
        return;
    }
    platform::Table &users = m_app.UserDataModule->User_table;
    platform::Field &password = *m_app.UserDataModule->User_tableUser_password;
    const QString factory = factoryPasswordHash(linkText(m_app.LinkSection.DataFolder));
    bool done = false;
    platform::guarded([&] {
        // The table is reopened as writable for this one change; the second guarded block returns
        // it to read-only.
        users.close();
        users.setReadOnly(false);
        users.open();
        // The factory row is the one holding the installation's factory hash.
        if (!factory.isEmpty() && users.locate(password.name(), factory)) {
            // The row is remembered by its code and located again after the check, so the edit
            // falls on the factory row wherever the cursor stands by then.
            const QVariant factoryRow = users.fieldByName(QStringLiteral("User_code")).value();
            const QByteArray key =
                userpasswords::locatorKey(linkText(m_app.LinkSection.DataFolder));
            // Compares the typed password and not a new hash, because salted hashes of the same
            // password differ. It comes before edit(), so a refusal leaves the row unchanged.
            if (userpasswords::usedByAnother(users.databaseName(), typed, key, {}))
                throw platform::EngineError(t(
                    "Get_password", "Another user already has this password; choose another one."));
            users.locate(QStringLiteral("User_code"), factoryRow);
            users.edit();
            password.setValue(platform::hashPassword(typed));
            users.post();
            // The locator is tied to the exact hash in the row, so it is made from the field's
            // value. Hashing the typed text again would give another salt and a locator that does
            // not match.
            userpasswords::rememberLocator(users.databaseName(), password.asString(), typed, key);
        }
        // The last statement of the block: an exception above skips it, and the dialog is not
        // accepted.
        done = true;
    });
    // A block of its own, so that the return to read-only is also attempted after the first one
    // has failed.
    platform::guarded([&] {
        users.close();
        users.setReadOnly(true);
        users.open();
    });
    if (done)
        accept();
}

TReplaceDesktopDlg::TReplaceDesktopDlg(QWidget *parent) : QDialog(parent)
{
    setUp(this, "ReplaceDesktopDlg", QSize(353, 132));
    Label1 = named<QLabel>(this, "Label1", QRect(16, 12, 321, 72));
    Label1->setWordWrap(true);
    ReplaceBtn = named<QPushButton>(this, "ReplaceBtn", QRect(90, 96, 80, 25));
    connect(ReplaceBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Built as a cancel button, so Keep and the Esc key both end in reject() and the caller has
    // one answer for leaving the saved desktop alone. The helper names it "CancelBtn", hence the
    // new object name below.
    KeepBtn = cancelButton(this, QRect(183, 96, 80, 25));
    KeepBtn->setObjectName(QStringLiteral("KeepBtn"));
    KeepBtn->setDefault(true);
    retranslate();
}

void TReplaceDesktopDlg::retranslate()
{
    setWindowTitle(t("ReplaceDesktopDlg", "Saved desktop"));
    Label1->setText(t("ReplaceDesktopDlg",
                      "Your saved desktop could not be restored in full at login. Replace it "
                      "with the desktop as it is now? Keep leaves the saved desktop as it was."));
    ReplaceBtn->setText(t("ReplaceDesktopDlg", "Replace"));
    KeepBtn->setText(t("ReplaceDesktopDlg", "Keep"));
}
