/*
 * Each module constructor wires a data source to its table, names the database the table lives in,
 * declares its fields from a schema and, where needed, keeps pointers to single fields. Tables
 * reach their files through the names menumydb and menudata, which TCo_DataModule maps to folders.
 * The constructors open nothing; takeSessionRow opens its own table. Since data sources, field
 * pointers and the calc callback refer to members of the same object, a module must stay where it
 * was created and not be copied.
 */
#include "DataModules.h"

#include "Schemas.h"
#include "UserPasswords.h"

#include "platform/Error.h"
#include "platform/Localisation.h"

// Null until start-up creates the modules, so code that runs earlier must not reach through them.
TUserDataModule *UserDataModule = nullptr;
TCo_DataModule *Co_DataModule = nullptr;
TGl_DataModule *Gl_DataModule = nullptr;
TAr_DataModule *Ar_DataModule = nullptr;
TAp_DataModule *Ap_DataModule = nullptr;
TEmp_DataModule *Emp_DataModule = nullptr;

TUserDataModule::TUserDataModule()
{
    User_datasource.setDataSet(&User_table);
    User_table.setDatabaseName(QStringLiteral("menumydb"));
    schemas::declare(User_table, schemas::user());
    User_table.setReadOnly(true);
    // fieldByName finds a field declared beforehand, so these lines must follow the declare call.
    // User_locator is in the schema but is not declared here, because declare leaves it out when
    // no names are given.
    User_tableUser_password = &User_table.fieldByName(QStringLiteral("User_password"));
    User_tableUser_code = &User_table.fieldByName(QStringLiteral("User_code"));
    User_tableUser_name = &User_table.fieldByName(QStringLiteral("User_name"));
    User_tableUser_detail = &User_table.fieldByName(QStringLiteral("User_detail"));
    User_tableUser_language = &User_table.fieldByName(QStringLiteral("User_language"));
    User_tableUser_company = &User_table.fieldByName(QStringLiteral("User_company"));
    User_tableUser_printer = &User_table.fieldByName(QStringLiteral("User_printer"));
    User_tableUser_security = &User_table.fieldByName(QStringLiteral("User_security"));

    DataSource1.setDataSet(&Desktop_table);
    Desktop_table.setDatabaseName(QStringLiteral("menumydb"));
    schemas::declare(Desktop_table, schemas::desktop());
    Desktop_table.setIndexName(QStringLiteral("Desktop_user"));
    // Ties Desktop_table to the current user: its rows are those whose Desktop_user equals
    // User_code. The index chosen above starts with the linked field, so both must change
    // together.
    Desktop_table.setMasterSource(&User_datasource, QStringLiteral("User_code"),
                                  QStringLiteral("Desktop_user"));
}

// Works in two steps: findHash yields the stored hash that fits the typed text, then locate moves
// User_table to the row holding it. An empty hash means no match, and the && then skips locate, so
// the cursor is not moved.
bool TUserDataModule::findByPassword(const QString &typed, const QByteArray &locatorKey)
{
    const QString hash = userpasswords::findHash(User_table.databaseName(), typed, locatorKey);
    return !hash.isEmpty() && User_table.locate(User_tableUser_password->name(), hash);
}

TCo_DataModule::TCo_DataModule()
{
    Co_DataSource.setDataSet(&Co_Table);
    Co_Table.setDatabaseName(QStringLiteral("menumydb"));
    schemas::declare(Co_Table, schemas::comp());
    Co_Table.setReadOnly(true);
    Co_TableComp_Code = &Co_Table.fieldByName(QStringLiteral("Comp_Code"));
    Co_TableComp_Name = &Co_Table.fieldByName(QStringLiteral("Comp_Name"));
    Co_TableComp_Passwd = &Co_Table.fieldByName(QStringLiteral("Comp_Passwd"));

    // The aliases used by the modules are given their folders here: menudata is data1, while
    // menumydb, set on Database2 below, is data. The numbers in the object names do not follow the
    // folder names.
    Database1.setDatabaseName(QStringLiteral("menudata"));
    Database1.params() = {QStringLiteral("path=\\tsdesk\\data1")};

    DataSource1.setDataSet(&Session_table);
    Session_table.setDatabaseName(QStringLiteral("menumydb"));
    schemas::declare(Session_table, schemas::session());
    Session_tableSession_id = &Session_table.fieldByName(QStringLiteral("Session_id"));
    Session_tableSession_lock = &Session_table.fieldByName(QStringLiteral("Session_lock"));

    Database2.setDatabaseName(QStringLiteral("menumydb"));
    Database2.params() = {QStringLiteral("path=\\tsdesk\\data")};

    DataSource2.setDataSet(&Ctrl_table);
    Ctrl_table.setDatabaseName(QStringLiteral("menudata"));
    // Only the named fields are declared. Ctrl_date_fmt is left out here and declared by the
    // Ctrl_table of TGl_DataModule, a separate table object over the same file.
    schemas::declare(Ctrl_table, schemas::ctrl(),
                     {"Ctrl_periods", "Ctrl_gl_period", "Ctrl_ar_period", "Ctrl_ap_period",
                      "Ctrl_fa_period", "Ctrl_eom_gl", "Ctrl_eom_ar", "Ctrl_eom_ap", "Ctrl_eom_fa",
                      "Ctrl_eom_pa"});
}

// Walks the rows from the first and tries to put each into edit state. With ids 1, 2 and 3 and row
// 1 held elsewhere, edit fails on 1, succeeds on 2, and 2 is returned with the cursor left there.
// Posting or cancelling that edit later would give the row up.
int TCo_DataModule::takeSessionRow()
{
    Session_table.open();
    for (Session_table.first(); !Session_table.eof(); Session_table.next()) {
        try {
            Session_table.edit();
        } catch (const platform::AccessError &) {
            throw; // a data folder we may not write is no session held elsewhere
        } catch (const platform::EngineError &) {
            continue; // held by another running instance
        }
        // The row is never posted: the edit state is what holds it.
        Session_tableSession_lock->setValue(true);
        return Session_tableSession_id->asInteger();
    }
    // Also reached when the table has no rows, so 0 must not be used as a real Session_id.
    return 0;
}

TGl_DataModule::TGl_DataModule()
{
    Gl_DataSource.setDataSet(&Gl_Table);
    Gl_Table.setDatabaseName(QStringLiteral("menudata"));
    schemas::declare(Gl_Table, schemas::glm());
    Gl_Table.setReadOnly(true);
    Gl_TableGlm_type = &Gl_Table.fieldByName(QStringLiteral("Glm_type"));
    // Computed for display and not part of glm.DB. Width 20 holds the longest fixed word,
    // Liability, as well as an unchanged Glm_type, which has at most 15 characters.
    Gl_Tableglm_type_desc =
        &Gl_Table.addCalcField({QStringLiteral("glm_type_desc"), platform::FieldType::Text, 20});
    Gl_Table.onCalcFields = [this](platform::Table &t) { Gl_TableCalcFields(t); };

    Ctrl_Datasource.setDataSet(&Ctrl_table);
    Ctrl_table.setDatabaseName(QStringLiteral("menudata"));
    schemas::declare(
        Ctrl_table, schemas::ctrl(),
        {"Ctrl_date_fmt", "Ctrl_periods", "Ctrl_gl_period", "Ctrl_ar_period", "Ctrl_ap_period"});
}

// Translates a type stored in the other language. In French the cases are the English initials, so
// "Liability" gives "Passif"; in English they are the French initials, so "Passif" gives
// "Liability". A word already in the wanted language either maps to itself or falls to default and
// comes back as stored. Empty text yields a null character and also takes the default.
QString TGl_DataModule::typeDescription(const QString &storedType, bool french)
{
    const QChar first = storedType.isEmpty() ? QChar() : storedType[0].toUpper();
    if (french) {
        switch (first.unicode()) {
        case 'A':
            return QStringLiteral("Actif");
        case 'L':
            return QStringLiteral("Passif");
        case 'C':
            return QStringLiteral("Capital");
        case 'R':
            return QStringLiteral("Revenu");
        case 'E':
            // The escapes are the two UTF-8 bytes of an accented e, so they need fromUtf8;
            // QStringLiteral would make two characters of them.
            return QString::fromUtf8("D\xc3\xa9pense");
        default:
            return storedType;
        }
    }
    switch (first.unicode()) {
    case 'A':
        return QStringLiteral("Asset");
    case 'P':
        return QStringLiteral("Liability");
    case 'C':
        return QStringLiteral("Capital");
    case 'R':
        return QStringLiteral("Revenue");
    case 'D':
        return QStringLiteral("Expense");
    default:
        return storedType;
    }
}

void TGl_DataModule::Gl_TableCalcFields(platform::Table &)
{
    // Read anew on each calculation, so a language change shows the next time the fields are
    // calculated.
    const bool french = platform::Localisation::instance().currentCode() == QLatin1String("FR");
    Gl_Tableglm_type_desc->setValue(typeDescription(Gl_TableGlm_type->asString(), french));
}

TAr_DataModule::TAr_DataModule()
{
    Ar_DataSource.setDataSet(&Ar_Table);
    Ar_Table.setDatabaseName(QStringLiteral("menudata"));
    schemas::declare(Ar_Table, schemas::cli());
    Ar_Table.setReadOnly(true);
}

TAp_DataModule::TAp_DataModule()
{
    Ap_DataSource.setDataSet(&Ap_Table);
    Ap_Table.setDatabaseName(QStringLiteral("menudata"));
    schemas::declare(Ap_Table, schemas::sup());
    Ap_Table.setReadOnly(true);
}

TEmp_DataModule::TEmp_DataModule()
{
    Emp_DataSource.setDataSet(&Emp_Table);
    Emp_Table.setDatabaseName(QStringLiteral("menudata"));
    schemas::declare(Emp_Table, schemas::emp());
    Emp_Table.setReadOnly(true);
    Emp_TableEmp__children = &Emp_Table.fieldByName(QStringLiteral("Emp_#_children"));
}
