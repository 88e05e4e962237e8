#pragma once

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <future>
#include <utility>

// A print server that answers late, as a network print server does that is busy or just woke up:
// it hands every request on to a real print server at once, but holds back what that server
// answers until `lateness` after the first request; from then on it answers at once. It runs on a
// thread of its own, so it answers while the test waits for the program without an event loop.
// CUPS_SERVER set to socket() sends the CUPS library to it.
namespace tivorel::print_test {

class LatePrintServer final : public QThread {
public:
    // `server`: the socket of the print server that answers.
    LatePrintServer(QString server, std::chrono::milliseconds lateness)
        : server_(std::move(server)), lateness_(lateness) {
        start();
    }
    ~LatePrintServer() override {
        quit();
        wait();
    }
    LatePrintServer(const LatePrintServer&) = delete;
    LatePrintServer& operator=(const LatePrintServer&) = delete;

    bool isListening() const { return listening_.get(); }
    QString socket() const { return folder_.filePath(QStringLiteral("cups.sock")); }
    // How many times an answer was held back.
    int answersHeld() const { return answers_held_; }

protected:
    void run() override {
        QLocalServer listener;
        listener.setSocketOptions(QLocalServer::UserAccessOption);
        const bool listening = folder_.isValid() && listener.listen(socket());
        ready_.set_value(listening);
        if (!listening) {
            return;
        }
        QObject::connect(&listener, &QLocalServer::newConnection, &listener, [this, &listener] {
            while (QLocalSocket* client = listener.nextPendingConnection()) {
                relay(*client);
            }
        });
        exec();
    }

private:
    void relay(QLocalSocket& client) {
        auto* server = new QLocalSocket(&client);  // goes with the client's connection
        server->connectToServer(server_);
        if (!server->waitForConnected()) {
            client.disconnectFromServer();
            return;
        }
        QObject::connect(&client, &QLocalSocket::readyRead, server, [this, &client, server] {
            if (!first_request_.isValid()) {
                first_request_.start();
            }
            server->write(client.readAll());
        });
        QObject::connect(server, &QLocalSocket::readyRead, &client,
                         [this, &client, server] { answer(client, *server); });
        QObject::connect(&client, &QLocalSocket::disconnected, &client, &QObject::deleteLater);
        QObject::connect(server, &QLocalSocket::disconnected, &client,
                         [this, &client, server] { answer(client, *server); });
    }

    void answer(QLocalSocket& client, QLocalSocket& server) {
        const auto early = lateness_ - std::chrono::milliseconds(first_request_.elapsed());
        if (early.count() > 0) {
            ++answers_held_;
            QTimer::singleShot(early, Qt::PreciseTimer, &client,
                               [this, &client, &server] { answer(client, server); });
            return;
        }
        client.write(server.readAll());
        if (server.state() == QLocalSocket::UnconnectedState) {
            client.disconnectFromServer();
        }
    }

    const QString server_;
    const std::chrono::milliseconds lateness_;
    QTemporaryDir folder_;
    std::promise<bool> ready_;
    std::shared_future<bool> listening_ = ready_.get_future().share();
    QElapsedTimer first_request_;  // of the thread's own
    std::atomic<int> answers_held_ = 0;
};

}  // namespace tivorel::print_test
