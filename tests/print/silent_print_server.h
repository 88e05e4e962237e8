#pragma once

#include <QDir>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

// A print server that has gone quiet, as a network print server that went down or a stuck cupsd
// looks to its clients: it takes every connection and never answers. CUPS_SERVER set to socket()
// sends the CUPS library to it.
namespace tivorel::print_test {

class SilentPrintServer {
public:
    SilentPrintServer() {
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        if (folder_.isValid() && server_.listen(folder_.filePath(QStringLiteral("cups.sock")))) {
            // Held open and never read: the client waits for an answer that does not come.
            QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
                while (QLocalSocket* client = server_.nextPendingConnection()) {
                    clients_ << client;
                }
            });
        }
    }

    bool isListening() const { return server_.isListening(); }
    QString socket() const { return server_.fullServerName(); }

    // Closes every connection and stops listening: a client that waited gets its answer at last,
    // a connection refused.
    void close() {
        server_.close();
        qDeleteAll(clients_);
        clients_.clear();
    }

private:
    QTemporaryDir folder_;
    QLocalServer server_;
    QList<QLocalSocket*> clients_;
};

}  // namespace tivorel::print_test
