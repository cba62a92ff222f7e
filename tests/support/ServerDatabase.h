#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <libpq-fe.h>

#include <cstdlib>

// A database of its own on the test server (TESS_TEST_PG) for one test program, so that
// programs run side by side never meet in the same schema; dropped again when the program
// ends. Empty when no server is named. Link PkgConfig::LIBPQ.
namespace serverdb {

inline bool run(const QString &conninfo, const QByteArray &sql)
{
    PGconn *conn = PQconnectdb(conninfo.toUtf8().constData());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
        PGresult *result = PQexec(conn, sql.constData());
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        if (!ok)
            qWarning("%s: %s", sql.constData(), PQresultErrorMessage(result));
        PQclear(result);
    } else {
        qWarning("cannot connect: %s", PQerrorMessage(conn));
    }
    PQfinish(conn);
    return ok;
}

inline QString connection()
{
    static const QString text = []() -> QString {
        const QString server = qEnvironmentVariable("TESS_TEST_PG");
        if (server.isEmpty())
            return {};
        static const QByteArray name =
            "tst_" + QByteArray::number(QCoreApplication::applicationPid());
        run(server, "DROP DATABASE IF EXISTS " + name);
        if (!run(server, "CREATE DATABASE " + name))
            return {};
        static const QString admin = server;
        std::atexit([] { run(admin, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)"); });
        QUrl url(server);
        url.setPath(u'/' + QString::fromLatin1(name));
        return url.toString();
    }();
    return text;
}

} // namespace serverdb
