#include "server/core/zelbo_server_api.h"

#include "common/protocol/little_endian.h"
#include "common/protocol/protocol_error.h"
#include "common/protocol/transport.h"
#include "common/protocol/wire_values.h"
#include "server/core/failure_record.h"

#include <cstdio>

namespace {

// Requests a connection may make before its Login succeeded.
bool allowedBeforeLogin(std::int32_t code) {
    return code == SendClient || code == Login || code == Logout;
}

void reportSocketError(const char *format, const std::string &error) {
    std::fprintf(stderr, format, error.substr(0, 64).c_str());
}

// Ends the request's transaction: commit, or discard its changes. Either
// way the lock is released.
void finishTransaction(zelboDatabase &database, bool keepChanges) {
    if (!keepChanges) database.rollback();
    database.commit();
}

// After a failure nothing of the request may stay, not even its lock.
void abandonTransaction(zelboDatabase &database) {
    database.rollback();
    database.commit();  // after a rollback this only releases the lock
}

}  // namespace

ZelboServerApi::ZelboServerApi(zelboDatabase &database, RequestTable handlers)
    : database(database), handlers(std::move(handlers)) {}

ZelboServerApi::~ZelboServerApi() { close(); }

bool ZelboServerApi::open(const std::string &listenAddress, int backlog) {
    close();
    address = listenAddress;
    std::string error;
    listener = ListeningSocket::open(address, backlog, error);
    if (!listener) {
        reportSocketError("WWWapi::open: create socket failed: %s\n", error);
        return false;
    }
    cancelled = false;
    return true;
}

bool ZelboServerApi::connect(WWWconnection &connection) {
    connection.reset();
    connection.closeSocket();
    std::string error = "listener is closed";
    auto accepted = listener ? listener->accept(error) : nullptr;
    if (!accepted) {
        if (!cancelled) reportSocketError("WWWapi::connect: accept failed: %s\n", error);
        return false;
    }
    connection.attachSocket(std::move(accepted));
    connection.transferTimeout = transferTimeout;
    connection.bodyLimit = bodyLimit;
    connection.loginBodyLimit = loginBodyLimit;
    return true;
}

void ZelboServerApi::cancel() {
    cancelled = true;
    if (listener) listener->cancel();
}

void ZelboServerApi::close() {
    listener.reset();
    address.clear();
}

std::uint16_t ZelboServerApi::port() const { return listener ? listener->port() : 0; }

bool ZelboServerApi::serve(WWWconnection &connection) {
    connection.peer = connection.socket ? connection.socket->peerAddress() : std::string();
    std::int32_t code = -1;
    try {
        for (;;) {
            connection.reset();
            connection.inputLength = 0;
            code = -1;
            if (!readCommandCode(connection, code)) {
                endSession(connection, true);
                return true;
            }
            if (code < 0 || code >= handlerCount) {
                endSession(connection, false);
                return true;
            }
            if (!database.isOpen()) {
                releaseConnection(connection);
                return true;
            }
            const int keep = dispatch(connection, code);
            // The reply is whole in the connection's buffer: the request's
            // read ends before it goes out, as any send may wait on a client
            // that does not read, which must not keep a snapshot (and so the
            // log) meanwhile, however small the reply.
            database.commit();
            flushPacket(connection);
            connection.releaseLargeBuffers();
            // A body that could not be read leaves the rest of it unread:
            // it must not be taken for the next command codes.
            if (keep == 0 || connection.broken) break;
        }
    } catch (...) {
        recordFailure(connection, code);
    }
    endSession(connection, false);
    return true;
}

bool ZelboServerApi::readCommandCode(WWWconnection &connection, std::int32_t &code) {
    unsigned char bytes[4];
    if (!connection.socket || !connection.socket->readExact(bytes, sizeof bytes, readTimeout))
        return false;
    code = static_cast<std::int32_t>(loadLittleEndian<std::uint32_t>(bytes));
    return true;
}

int ZelboServerApi::dispatch(WWWconnection &connection, std::int32_t code) {
    // A save mark belongs to the session that set it.
    if (code == Login || code == Logout) connection.nextWriteMark.reset();
    if (code == Logout) return runLogout(connection);
    const RequestHandler &handler = handlers[static_cast<std::size_t>(code)];
    if (!handler || (!connection.session && !allowedBeforeLogin(code))) return refuse(connection, code);
    return handler(connection);
}

int ZelboServerApi::runLogout(WWWconnection &connection) {
    if (const RequestHandler &logout = handlers[Logout]) return logout(connection);
    const bool loggedIn = connection.session.has_value();
    connection.session.reset();
    return loggedIn ? 0 : 1;
}

int ZelboServerApi::refuse(WWWconnection &connection, std::int32_t code) {
    if (code == SendClient || code == SendBackup) {
        // The downloads answer with a raw stream, not a framed reply: a
        // refusal is the stream of an empty file, which a downloader reads.
        const std::int32_t noFile = 0;
        try {
            writeRaw(connection, &noFile, sizeof noFile);
            return 1;
        } catch (const ConnectionError &) {
            return 0;
        }
    }
    if (requestHasBody(code) && !receivePacket(connection)) return 0;
    putInt32(connection, Refused);
    return 1;
}

void ZelboServerApi::recordFailure(const WWWconnection &connection, std::int32_t code) {
    if (!database.isOpen()) return;
    abandonTransaction(database);
    try {
        database.beginExclusive();
        storeFailureRecord(database, connection, code);
        database.commit();
    } catch (...) {
        abandonTransaction(database);
    }
}

void ZelboServerApi::endSession(WWWconnection &connection, bool keepChanges) {
    try {
        runLogout(connection);
        if (database.isOpen()) finishTransaction(database, keepChanges);
    } catch (...) {
        if (database.isOpen()) abandonTransaction(database);
    }
    releaseConnection(connection);
}

void ZelboServerApi::releaseConnection(WWWconnection &connection) {
    // The connection goes back to the pool: nothing of this session may
    // reach the next client served with it.
    connection.session.reset();
    connection.nextWriteMark.reset();
    connection.arena.reset();
    connection.reset();
    connection.releaseLargeBuffers();
    connection.closeSocket();
}
