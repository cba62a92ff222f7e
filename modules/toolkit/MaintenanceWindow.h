#pragma once

#include "engine/Table.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QTabWidget;
class QTimer;
class QVBoxLayout;
class QPushButton;
class QTableWidget;
class QWidget;

namespace platform {
class Error;
}

namespace maskedit {
class TBrevantMaskEdit;
}

namespace toolkit {

class KeySearch;

// One field of a maintenance window: how it is edited and whether the grid shows it.
struct FieldLayout
{
    FieldLayout(QString fieldName, QString englishCaption, bool isRequired = false)
        : field(std::move(fieldName)), caption(std::move(englishCaption)), required(isRequired)
    {
    }
    FieldLayout &withMask(QString editMask)
    {
        mask = std::move(editMask);
        return *this;
    }
    // Typed blind, never loaded from the row and not in the grid.
    FieldLayout &secretValue()
    {
        secret = true;
        inGrid = false;
        return *this;
    }
    // Letters become capitals as they are typed, as in the desktop's password dialogs.
    FieldLayout &capitals()
    {
        upperCase = true;
        return *this;
    }
    FieldLayout &formOnly()
    {
        inGrid = false;
        return *this;
    }
    FieldLayout &withChoices(QList<QPair<QVariant, QString>> list)
    {
        choices = std::move(list);
        return *this;
    }
    // The values a user may type (whole numbers, amounts, decimals); unset, a field takes
    // from 0 to a bound of its type.
    FieldLayout &withRange(double lowest, double highest)
    {
        low = lowest;
        high = highest;
        return *this;
    }

    QString field;   // the table's field; empty for a value the window's hooks handle
    QString caption; // English
    bool required = false;
    QString mask; // edit mask of the masked edit, empty for none
    bool inGrid = true;
    bool secret = false;
    bool upperCase = false;
    QList<QPair<QVariant, QString>> choices; // stored value, English caption: a choice box
    std::optional<double> low, high;
};

struct MaintenanceLayout
{
    const char *context = "Maintenance"; // translation context of the window's texts
    QString objectName;
    QString caption; // English
    QString keyField;
    QString nameField;
    QList<FieldLayout> fields;
    // What the table holds, in the session's language ("clients of company 3"): an engine
    // message names it in place of its file, the file's path on a line of its own.
    QString tableMeaning;
};

// A browse grid over a table and an edit form of its declared fields. Editing a row takes
// its record lock before the first key changes a field, so a second workstation meets the
// lock's message rather than overwriting, and reads the row again: an edit starts from the
// row as stored, never from one another user has changed since it was shown. Save posts,
// Cancel gives the row back; closing in the middle of an edit asks whether to save.
class MaintenanceWindow : public QDialog
{
public:
    // `table` is open, read-write, and outlives the window.
    MaintenanceWindow(platform::Table &table, MaintenanceLayout layout, QWidget *parent = nullptr);
    ~MaintenanceWindow() override;

    platform::Table &table() { return m_table; }
    QTableWidget *grid() const { return m_grid; }
    // The editor of a field of the layout (a TBrevantMaskEdit or a QComboBox).
    QWidget *editor(const QString &fieldOrCaption) const;
    QString editorText(const QString &field) const;
    void setEditorText(const QString &field, const QString &text);
    QPushButton *button(const QString &name) const; // New, Save, Cancel, Delete, Close

    bool editing() const { return m_editing; }
    bool inserting() const { return m_inserting; }

    // Re-reads the table and selects the row with this key (or the first). The grid holds
    // the rows around it and fetches more as it scrolls, never the whole table.
    void reload(const QVariant &key = {});
    void selectKey(const QVariant &key);
    // The key of the row the grid shows as current.
    QVariant currentKey() const;
    // Type-to-search has read what it needs to seek on the key at every key press.
    bool searchReady() const;

    // Shows the window modally; an edit still open when it returns without the user's
    // answer (the window destroyed from outside) is given up.
    void execModal();

    void newRow();
    // False when the row was not written (a message has been shown).
    bool save();
    void cancelEdit();
    bool deleteRow();

    // A panel the window's form shows below the fields.
    void addFormWidget(QWidget *widget);
    // A page of the form beside the fields, on a tab of its own (English caption): what it
    // holds is built only when the user opens it, not before the window is shown.
    void addFormTab(QWidget *page, const QString &caption);
    // Shows the current row again in the form, e.g. once the hooks are set.
    void showRowAgain();
    // Call when a widget of the window's own changes the row being edited.
    void markEdited();
    // A field shown, never typed into: a read-only look, and Tab passes it by.
    void setShownOnly(const QString &field);

    // Hooks. Each may raise platform::Error, whose text is shown and which stops the action.
    std::function<void()> loadExtra;                                   // the current row was shown
    std::function<void()> clearExtra;                                  // a new row is started
    std::function<void(bool inserting)> validate;                      // before the write
    std::function<void(platform::Table &, bool inserting)> writeExtra; // inside the write
    std::function<void(platform::Table &)> beforeDelete;               // the row is current
    // Asks before a row goes; a Yes/No question unless set. `name` is the row's name.
    std::function<bool(const QString &name)> confirmDelete;
    std::function<void(const QVariant &key)> afterDelete;
    std::function<void(const QVariant &oldKey, const QVariant &newKey)> afterKeyChange;

protected:
    // Escape, Close and the window's own close (QDialog's closeEvent calls this): in the
    // middle of an edit, "Save the changes?" first.
    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void showCurrentRow();
    void setEditing(bool on);
    void setFormEnabled(bool on);
    void focusEditor(QWidget *editor);
    bool beginEdit();
    bool rowChangedSinceShown();
    void showStatus(const QString &text);
    // True when the window may close: nothing is being edited, or the user has answered.
    bool settleEdit();
    bool fieldEscape(QWidget *editor, bool revert);
    // platform::guarded, with the engine's messages naming the table by what it holds.
    bool guard(const std::function<void()> &body);
    void showError(const platform::Error &error);
    void startKeySearch();
    void fillRow(int row);
    void loadFrom(const QVariant &key);
    bool canFetch() const;
    void fetchAfter();
    void fetchBefore(int rows = 100);
    void backTo(const QVariant &key);
    bool selectLoaded(const QVariant &key);
    void search(const QString &text);
    void checkKeyFree(const QString &key);
    QString tx(const QString &english) const;
    QString displayOf(const FieldLayout &f, const QVariant &value) const;

    platform::Table &m_table;
    MaintenanceLayout m_layout;
    QTableWidget *m_grid = nullptr;
    QLabel *m_status = nullptr;
    QWidget *m_form = nullptr;
    QVBoxLayout *m_formColumn = nullptr;
    QTabWidget *m_tabs = nullptr; // made by the first addFormTab
    QList<QWidget *> m_pages;     // the form's tabs besides the fields
    QList<QWidget *> m_editors;   // parallel to m_layout.fields
    QList<QPushButton *> m_buttons;
    QList<int> m_gridColumns; // field indexes shown in the grid
    QStringList m_shown;      // the stored values the form shows, parallel to m_layout.fields
    QList<bool> m_shownOnly;  // parallel to m_layout.fields
    QHash<QWidget *, QString> m_entered; // an editor's text when the focus came to it
    QTimer *m_statusTimer = nullptr;
    std::unique_ptr<KeySearch> m_keySearch; // text keys only
    QTimer *m_sampler = nullptr;
    bool m_editing = false;
    bool m_changed = false; // something was typed since the edit or the new row began
    bool m_inserting = false;
    bool m_loading = false;
    bool m_columnsSized = false;
    bool m_atStart = true; // the grid's window reaches the table's first row
    bool m_atEnd = true;   // ... and its last
};

} // namespace toolkit
