/*
 * Builds two fixed-size modal dialogs by hand, one for choosing the option a new shortcut stands
 * for and one for changing an icon's caption and picture. Both constructors create the widgets at
 * absolute positions, call retranslate() for the translated texts and then connect it to the
 * language signal, so open dialogs follow a language change. The shortcut dialog keeps names and
 * codes in two parallel lists that must grow and empty together. The properties dialog must be
 * given its icon through prepare() before each showing; afterwards the caller reads the outcome
 * from iconChanged() and pickedFile().
 */
#include "ShortcutDlg.h"

#include "TransBtn.h"
#include "Wall.h"

#include "platform/Bitmap.h"
#include "platform/Localisation.h"
#include "platform/Ui.h"

#include <QFrame>
#include <QLineEdit>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TShortcutDlg *ShortcutDlg = nullptr;
TPropertiesDlg *PropertiesDlg = nullptr;

TShortcutDlg::TShortcutDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShortcutDlg"));
    setModal(true);
    setFixedSize(313, 291);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(8, 0);
    OptionNames = new QListWidget(this);
    OptionNames->setObjectName(QStringLiteral("OptionNames"));
    OptionNames->setGeometry(8, 16, 297, 217);
    OptionNames->setSelectionMode(QAbstractItemView::SingleSelection);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(151, 252, 75, 25);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(231, 252, 75, 25);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // A hidden list used purely as storage: row i holds the code that belongs to row i of
    // OptionNames, so it stays invisible and takes no input.
    DllList = new QListWidget(this);
    DllList->setObjectName(QStringLiteral("DllList"));
    DllList->setGeometry(8, 256, 121, 33);
    DllList->setVisible(false);
    // Runs after every widget exists, because retranslate() writes to Label2 and CancelBtn through
    // their pointers.
    retranslate();
    connect(&platform::Localisation::instance(), &platform::Localisation::languageChanged, this,
            &TShortcutDlg::retranslate);
}

void TShortcutDlg::retranslate()
{
    setWindowTitle(platform::tr2("ShortcutDlg", QStringLiteral("Create Shortcut")));
    Label2->setText(
        platform::tr2("ShortcutDlg", QStringLiteral("Choose the option for the Shortcut")));
    // The label was placed with move() and has no set size, so it must be fitted again to each
    // translation or a longer text would be cut.
    Label2->adjustSize();
    CancelBtn->setText(platform::tr2("ShortcutDlg", QStringLiteral("Cancel")));
}

// Rows with an empty code are kept in the result, so an index into it is still the row number in
// OptionNames.
QStringList TShortcutDlg::permittedCodes() const
{
    QStringList codes;
    codes.reserve(DllList->count());
    for (int i = 0; i < DllList->count(); ++i)
        codes << DllList->item(i)->text();
    return codes;
}

// Emptying one list alone would pair the next names with stale codes.
void TShortcutDlg::clearLists()
{
    OptionNames->clear();
    DllList->clear();
}

// The sole place here that adds rows; one row goes to each list in the same call, which keeps
// their row numbers equal.
void TShortcutDlg::appendOption(const QString &name, const QString &code)
{
    OptionNames->addItem(name);
    DllList->addItem(code);
}

TPropertiesDlg::TPropertiesDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PropertiesDlg"));
    setModal(true);
    setFixedSize(313, 178);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(8, 8, 297, 129);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 24, 41, 41);
    Image1->setScaledContents(true);
    NewCaption = new QLineEdit(this);
    NewCaption->setObjectName(QStringLiteral("NewCaption"));
    NewCaption->setGeometry(16, 72, 281, 21);
    DllLabel = new QLabel(QStringLiteral("Option"), this);
    DllLabel->setObjectName(QStringLiteral("DllLabel"));
    DllLabel->move(16, 112);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    DllLabel->setFont(arial);
    ChangeIcon = new QPushButton(this);
    ChangeIcon->setObjectName(QStringLiteral("ChangeIcon"));
    ChangeIcon->setGeometry(199, 106, 99, 25);
    // The folder is read when the button is clicked, not when the connection is made, so the value
    // from the latest prepare() is used.
    connect(ChangeIcon, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { ChangeIconClick(m_programFolder); }); });
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(151, 148, 75, 25);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(231, 148, 75, 25);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    retranslate();
    connect(&platform::Localisation::instance(), &platform::Localisation::languageChanged, this,
            &TPropertiesDlg::retranslate);
}

void TPropertiesDlg::retranslate()
{
    setWindowTitle(platform::tr2("PropertiesDlg", QStringLiteral("Properties")));
    ChangeIcon->setText(platform::tr2("PropertiesDlg", QStringLiteral("Change icon")));
    CancelBtn->setText(platform::tr2("PropertiesDlg", QStringLiteral("Cancel")));
}

// The dialog object can be shown repeatedly, so the outcome of the previous showing is cleared
// before the new icon's data is filled in.
void TPropertiesDlg::prepare(const QImage &glyph, const QString &caption, const QString &iconName,
                             const QString &programFolder)
{
    m_programFolder = programFolder;
    IconChanged = false;
    m_picked.clear();
    Image1->setPixmap(QPixmap::fromImage(TTransparentButton::drawnGlyph(glyph)));
    NewCaption->setText(caption);
    // One trailing capital S is dropped for display: "REPORTS" is shown as "REPORT", while
    // "Reports" stays whole because the comparison is case-sensitive.
    DllLabel->setText(iconName.endsWith(u'S') ? iconName.chopped(1) : iconName);
    DllLabel->adjustSize();
}

void TPropertiesDlg::ChangeIconClick(const QString &programFolder)
{
    IconChanged = false;
    // The glyph takes bitmaps only, so only bitmaps are offered and previewed.
    const QString file = platform::ui().openFileName(
        this, platform::tr2("PropertiesDlg", QStringLiteral("Change icon")), programFolder,
        TWallpaper::fileDialogFilter(
            platform::tr2("PictureDlg", QStringLiteral("Bitmap image|*.bmp"))));
    if (file.isEmpty())
        return;
    // The picture is decoded before anything is stored, so a file that cannot be read changes
    // neither the preview nor m_picked.
    const QImage picture = platform::loadWindowsBitmap(file);
    if (picture.isNull()) {
        platform::ui().message(
            platform::tr2("Error_Messages", QStringLiteral("Can not load the image")));
        return;
    }
    // The preview goes through the same first-cell and transparency treatment as in prepare(), so
    // a strip of several cells shows one cell here too.
    Image1->setPixmap(QPixmap::fromImage(TTransparentButton::drawnGlyph(picture)));
    m_picked = file;
    IconChanged = true;
}
