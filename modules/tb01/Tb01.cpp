// Maintenance of files: the numbered jobs of one client at a time, chosen in a box above the
// grid; a file's number is its key within its client.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"

#include "data/Schemas.h"
#include "data/TimerSchemas.h"
#include "platform/Error.h"
#include "platform/Ui.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

namespace {

// Lets the user edit the files of whichever client a combo box shows. The clients table drives the
// files table through a master source, so moving the clients cursor decides which files are
// visible. The box, that cursor and the client code written into each saved file must therefore
// agree; the change handler of the box moves the cursor and reloads the grid to keep them so.
// Renumbering or deleting a file is first checked against the places that refer to it.
const char *const Context = "tb01";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

bool run(const toolkit::Session &session)
{
    platform::Table clients;
    toolkit::openCompanyTable(clients, session, schemas::cli(), true,
                              {QStringLiteral("Cli_code"), QStringLiteral("Cli_name")});
    QList<QPair<QString, QString>> known;
    for (clients.first(); !clients.eof(); clients.next())
        known << qMakePair(clients.fieldByName(QStringLiteral("Cli_code")).asString(),
                           clients.fieldByName(QStringLiteral("Cli_name")).asString());
    if (known.isEmpty())
        throw platform::Error(tx(QStringLiteral("There is no client to open a file for.")));
    // The loop left the cursor past the last client. Going back to the first matches the box,
    // which starts on its first item.
    clients.first();

    platform::DataSource master;
    master.setDataSet(&clients);
    // Declared after the clients table and the master source, so it is destroyed before both of
    // the objects it is linked to.
    platform::Table files;
    files.setDatabaseName(session.companyFolder());
    schemas::declare(files, schemas::tbdos());
    files.setMasterSource(&master, QStringLiteral("Cli_code"), QStringLiteral("Tbdos_client"));
    files.open();

    toolkit::MaintenanceLayout layout;
    layout.context = Context;
    layout.objectName = QStringLiteral("tb01");
    layout.caption = QT_TRANSLATE_NOOP(Context, "Maintenance of files");
    layout.keyField = QStringLiteral("Tbdos_doss");
    layout.nameField = QStringLiteral("Tbdos_description");
    layout.fields = {
        {QStringLiteral("Tbdos_doss"), QT_TRANSLATE_NOOP(Context, "File #"), true},
        {QStringLiteral("Tbdos_description"), QT_TRANSLATE_NOOP(Context, "Description"), true},
    };
    toolkit::MaintenanceWindow window(files, layout);

    // The client box above the grid.
    auto *box = new QComboBox(&window);
    box->setObjectName(QStringLiteral("Client"));
    // Each item shows code and name but carries the bare code as its data, which is what chosen
    // returns.
    for (const auto &c : known)
        box->addItem(QStringLiteral("%1  %2").arg(c.first, c.second), c.first);
    // The grid is taken out of the window's layout and put back beneath the box in a column of its
    // own. The cast relies on the window's top layout being a QBoxLayout.
    auto *outer = static_cast<QBoxLayout *>(window.layout());
    outer->removeWidget(window.grid());
    auto *left = new QVBoxLayout;
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tx(QStringLiteral("Client")), &window));
    row->addWidget(box, 1);
    left->addLayout(row);
    left->addWidget(window.grid(), 1);
    outer->insertLayout(0, left, 3);
    auto chosen = [box] { return box->currentData().toString(); };
    // Connected after the box is filled, because adding the first item already changes the current
    // index.
    QObject::connect(box, &QComboBox::currentIndexChanged, &window, [&] {
        platform::guarded([&] {
            // An edit begun under the previous client is dropped, since writeExtra would stamp it
            // with the newly chosen one.
            if (window.editing())
                window.cancelEdit();
            clients.locate(QStringLiteral("Cli_code"), chosen());
            window.reload();
        });
    });

    window.validate = [&](bool inserting) {
        toolkit::checkFields(window, files, layout.fields, Context);
        // The key before the edit; references are looked up under it, not under the new number.
        const QString old = window.currentKey().toString();
        if (!inserting && old != window.editorText(QStringLiteral("Tbdos_doss")))
            toolkit::refuseKeyChangeWhenReferenced(
                tx(QStringLiteral("file %1 of client %2")).arg(old, chosen()),
                toolkit::fileReferences(session, chosen(), old.toInt()));
    };
    // The client is not among the form's fields, so it is filled in here from the box.
    window.writeExtra = [&](platform::Table &t, bool) {
        t.fieldByName(QStringLiteral("Tbdos_client")).setValue(chosen());
    };
    window.beforeDelete = [&](platform::Table &t) {
        const int file = t.fieldByName(QStringLiteral("Tbdos_doss")).asInteger();
        toolkit::refuseWhenReferenced(
            tx(QStringLiteral("File %1 of client %2")).arg(file).arg(chosen()),
            toolkit::fileReferences(session, chosen(), file));
    };
    window.reload();
    window.execModal();
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
