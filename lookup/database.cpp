/*
 * Carries statement text and values to the Firebird client library and brings rows back as
 * buffered text and numbers. A query flows from Statement through its Transaction, which opens the
 * Database on demand, then prepares or reuses the text, executes it and fetches rows one at a time
 * into a buffer that the cursor walks. The client library reports through a status vector, and
 * failures on an open connection pass through Database::Impl::check, which also records a damaged
 * file so that later calls stop early. Teardown runs the other way: results, transaction, prepared
 * statements, attachment. Statements hold references to their Transaction and Database, and their
 * destructors use both, so they must be destroyed first.
 */
#include "lookup/database.h"

#include "engine/database_file_check.h"
#include "engine/engine_environment.h"
#include "engine/engine_file_guard.h"
#include "engine/stopped_holder.h"
#include "lookup/error.h"
#include "lookup/result_rows.h"
#include "lookup/text8.h"
#include "platform/database_name.h"

#include <ibase.h>
#include <sys/vfs.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <optional>

namespace sonorix {

namespace {

// Handles are stored as integers in the header; the client API's handle type
// is an integer or a pointer depending on the platform.
isc_db_handle toDb(std::uintptr_t h)
{
    return static_cast<isc_db_handle>(h);
}
isc_tr_handle toTr(std::uintptr_t h)
{
    return static_cast<isc_tr_handle>(h);
}

// Holds the error array a client call fills in. It starts zeroed, which reads as no failure, and
// one object can serve several calls in a row as long as it is checked after each one.
class StatusVector {
public:
    ISC_STATUS* get() { return m_status; }
    // An error is present when the first slot holds the tag 1 and the second a nonzero code. A
    // vector with a zero code, such as a fresh one, counts as success.
    bool failed() const { return m_status[0] == 1 && m_status[1] != 0; }
    ISC_STATUS code() const { return m_status[1]; }

    // The engine's message text, one line per status entry.
    std::string message() const
    {
        std::string text;
        const ISC_STATUS* cursor = m_status;
        char buffer[1024];
        // fb_interpret moves the cursor to the next entry itself and returns 0 when none is left,
        // so the loop needs no index. Two entries give "first\nsecond", without a trailing line
        // break.
        while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
            if (!text.empty())
                text += '\n';
            text += buffer;
        }
        return text.empty() ? std::string("Unknown database error") : text;
    }

    [[noreturn]] void raise(const std::string& context = {}, const std::string& advice = {}) const
    {
        // The parts are ordered context, engine text, advice, one below the other. Empty context
        // or advice adds no blank line.
        std::string text = context.empty() ? message() : context + '\n' + message();
        if (!advice.empty())
            text += '\n' + advice;
        throw Error(text);
    }

    void check(const std::string& context = {}) const
    {
        if (failed())
            raise(context);
    }

    // True when `wanted` is one of the vector's error codes.
    bool contains(ISC_STATUS wanted) const
    {
        // The vector is a run of tagged entries, so the walk must step by whole entries: a plain
        // search could mistake an argument for an error code. The bound i + 1 keeps the read of
        // the code inside the array even if no end tag is met.
        for (std::size_t i = 0; i + 1 < ISC_STATUS_LENGTH && m_status[i] != isc_arg_end;) {
            if (m_status[i] == isc_arg_gds && m_status[i + 1] == wanted)
                return true;
            // A counted string takes three slots (tag, length, pointer), where other entries take
            // two (tag, value).
            i += m_status[i] == isc_arg_cstring ? 3 : 2;
        }
        return false;
    }

    // A failure of the network or of the server's answer, before any
    // database was reached.
    bool isUnreachableServer() const
    {
        for (const ISC_STATUS code :
             {isc_network_error, isc_net_connect_err, isc_net_connect_listen_err, isc_net_event_connect_err,
              isc_net_event_connect_timeout, isc_net_read_err, isc_net_write_err, isc_net_lookup_err,
              isc_connect_reject})
            if (contains(code))
                return true;
        return false;
    }

    // The engine found the file damaged, or changed under an open
    // connection, and gave up on it.
    bool isDamagedFile() const
    {
        for (const ISC_STATUS code :
             {isc_bug_check, isc_db_corrupt, isc_badpage, isc_bad_checksum, isc_decrypt_error, isc_io_error})
            if (contains(code))
                return true;
        return false;
    }

private:
    ISC_STATUS m_status[ISC_STATUS_LENGTH] = {};
};

// A file on an NFS mount the remote provider may take to the server of its
// host ("host:/export/..."), so it keeps the engine's order of providers.
bool isOnNfsMount(const std::string& path)
{
    constexpr long kNfsMagic = 0x6969;
    struct statfs info {};
    // A path that statfs cannot examine is treated like an NFS one, so connectionBlock() adds no
    // provider list for it.
    return ::statfs(path.c_str(), &info) != 0 || info.f_type == kNfsMagic;
}

// Writes one parameter as tag, length byte, data: the user name "SYSDBA" becomes the tag, the byte
// 6 and six letters. The length has one byte, so at most 255 bytes of a value are sent.
void appendItem(std::string& block, char item, const std::string& value)
{
    const auto length = std::min<std::size_t>(value.size(), 255);
    block += item;
    block += static_cast<char>(length);
    block.append(value, 0, length);
}

// A four-byte integer item, least significant byte first.
void appendInteger(std::string& block, char item, int value)
{
    block += item;
    block += static_cast<char>(4);
    // The value is made unsigned before shifting so that the bytes come out the same for a
    // negative number. 8192 (0x2000) is written as 00 20 00 00.
    for (int i = 0; i < 4; ++i)
        block += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

// The layout the client API expects for each database of a transaction.
struct TransactionElement {
    // Points to the handle rather than holding it, so the handle variable and the parameter bytes
    // must live until the call that reads this struct returns.
    isc_db_handle* database;
    int tpbLength;
    const char* tpb;
};

}  // namespace

// ---------------------------------------------------------------- Database

namespace {
// Set by Database::abandon() and not cleared again in this process, since an abandoned attachment
// cannot be detached later.
std::atomic<bool> g_connectionsAbandoned{false};
}  // namespace

bool connectionsAbandoned() noexcept
{
    return g_connectionsAbandoned.load();
}

namespace {
// Set before the first attach or creation of a database file of this
// machine: from then on the client library has the embedded engine and its
// plug-ins to shut down. A connection to a server leaves nothing behind once
// detached (the detach closes it); for such connections the library's
// shutdown only sleeps 50 ms before it closes what is already closed, which
// was most of a companion call through a local server.
std::atomic<bool> g_embeddedEngineUsed{false};

void noteEmbeddedEngineUse(const std::string& databaseName)
{
    // The flag goes up before the attach is tried, so an attach that then fails still counts as
    // use of the embedded engine.
    if (!isServerDatabaseName(databaseName))
        g_embeddedEngineUsed.store(true);
}
}  // namespace

bool shutDownClientLibrary(std::chrono::milliseconds timeout) noexcept
{
    if (!g_embeddedEngineUsed.load())
        return true;
    // The timeout is passed in milliseconds as an unsigned number, so it must not be negative.
    // fb_shutdown answers 0 for success.
    return fb_shutdown(static_cast<unsigned>(timeout.count()), fb_shutrsn_app_stopped) == 0;
}

struct Database::Impl {
    std::string name;
    std::string userName = "SYSDBA";
    std::string password;
    std::string characterSet = "WIN1251";
    // Three states: unset sends nothing in the connection block, while true and false send 1 and
    // 0.
    std::optional<bool> forcedWrites;
    // Zero means not attached. A damaged connection keeps its nonzero handle until close(), so
    // isDamaged() has to be asked separately.
    isc_db_handle handle = 0;
    int dialect = 3;
    // Not owned. The Transaction registers itself here on construction and takes itself out on
    // destruction, which lets close() end it before the detach.
    Transaction* transaction = nullptr;
    // Keeps embedded engines that use other lock folders off the file.
    EngineFileGuard guard;
    // A server that refused these very login values is not asked again: it
    // answers each repeated refusal more slowly, and the answer would not
    // change. Holds the values refused and the message given.
    std::string refusedLogin;
    // Given again word for word while loginKey() still equals the refused one.
    std::string refusedMessage;
    // Nor is a server that could not be reached or did not answer in time:
    // the run's later steps get that answer at once. Holds the name.
    std::string unreachableName;
    // Matched by name alone, so a new user name or password does not cause another attempt, while
    // a new database name does.
    std::string unreachableMessage;
    // Set once the engine gave up on the open file (a consistency check, a
    // damaged page): the connection is not used again, not even to detach,
    // which would wait for good. Holds the message for later callers.
    std::string damagedMessage;

    // Joins the three values that decide a login, so changing any one of them lets open() ask the
    // server again.
    std::string loginKey() const { return name + '\n' + userName + '\n' + password; }

    bool isDamaged() const { return !damagedMessage.empty(); }

    [[noreturn]] void raiseDamaged() const { throw Error(damagedMessage); }

    // Raises the failure in `status`; one that shows the file damaged
    // ends the use of this connection first.
    void check(const StatusVector& status)
    {
        if (!status.failed())
            return;
        // Damage is recorded only for an attached connection. The message is stored before
        // raising, because the raise leaves this method and later callers depend on isDamaged().
        if (handle != 0 && status.isDamagedFile()) {
            damagedMessage = "The dictionary \"" + name
                             + "\" is damaged or was changed while in use, and can no longer be"
                               " searched. Close the program and start it again";
            status.raise({}, damagedMessage);
        }
        status.raise();
    }

    // Builds the parameter block for both open() and create(). It begins with a version byte,
    // followed by tagged items. The character set and page size given here matter only when
    // forCreate is true; open() passes empty ones.
    std::string connectionBlock(bool forCreate, const std::string& defaultCharacterSet, int pageSize) const
    {
        std::string dpb(1, static_cast<char>(isc_dpb_version1));
        appendItem(dpb, isc_dpb_lc_ctype, characterSet);
        appendItem(dpb, isc_dpb_user_name, userName);
        if (!password.empty())
            appendItem(dpb, isc_dpb_password, password);
        // A server gets a time limit. A local file gets a provider list if one is configured,
        // except while it is being created or when it may lie on an NFS mount; then the engine's
        // own order stays in force.
        if (isServerDatabaseName(name))
            appendInteger(dpb, isc_dpb_connect_timeout, Database::connectTimeout());
        else if (const char* providers = localFileProviders(); providers && !forCreate && !isOnNfsMount(name))
            appendItem(dpb, isc_dpb_config, std::string("Providers = ") + providers);
        if (forcedWrites)
            appendInteger(dpb, isc_dpb_force_write, *forcedWrites ? 1 : 0);
        if (forCreate) {
            appendItem(dpb, isc_dpb_set_db_charset, defaultCharacterSet);
            appendInteger(dpb, isc_dpb_sql_dialect, 3);
            appendInteger(dpb, isc_dpb_page_size, pageSize);
        }
        return dpb;
    }

    // Asks the attached database for its dialect, so the handle must be set first. A failed or
    // unexpected answer is not an error here: the dialect stays 3.
    void readDialect()
    {
        const char items[] = {static_cast<char>(isc_info_db_sql_dialect), static_cast<char>(isc_info_end)};
        char result[64] = {};
        StatusVector status;
        isc_database_info(status.get(), &handle, sizeof items, items, sizeof result, result);
        dialect = 3;
        if (status.failed() || static_cast<unsigned char>(result[0]) != isc_info_db_sql_dialect)
            return;
        // The answer is the item tag, a two-byte length, then the value, least significant byte
        // first. With length bytes 04 00 and value bytes 01 00 00 00, length is 4 and the dialect
        // becomes 1.
        const auto length = static_cast<short>(isc_vax_integer(result + 1, 2));
        const auto value = static_cast<int>(isc_vax_integer(result + 3, length));
        // Only 1 and 2 replace the default, so a database that reports 3 or more is used with 3.
        if (value >= 1 && value < 3)
            dialect = value;
    }
};

Database::Database() : m_impl(std::make_unique<Impl>())
{}
Database::~Database()
{
    close();
}

void Database::setDatabaseName(std::string name)
{
    m_impl->name = std::move(name);
}
const std::string& Database::databaseName() const
{
    return m_impl->name;
}
void Database::setUserName(std::string userName)
{
    m_impl->userName = std::move(userName);
}
void Database::setPassword(std::string password)
{
    m_impl->password = std::move(password);
}
void Database::setCharacterSet(std::string characterSet)
{
    m_impl->characterSet = std::move(characterSet);
}

void Database::setForcedWrites(bool on)
{
    m_impl->forcedWrites = on;
}

// Runs the cheap refusals first and contacts the engine last. A failed attach leaves this object
// closed with the file guard released, and may store the message so that a repeat fails at once.
// Calling it while open does nothing.
void Database::open()
{
    // Has to come before the isOpen() test: a damaged connection still has its handle, and open()
    // would otherwise return as if it were usable.
    if (m_impl->isDamaged())
        m_impl->raiseDamaged();
    if (isOpen())
        return;
    if (m_impl->name.empty())
        throw Error("No database name is set");
    // These checks look at the local file system, so they do not apply to a server's database
    // name.
    if (!isServerDatabaseName(m_impl->name)) {
        checkEngineFolder();
        checkDatabaseFileKind(m_impl->name);
        checkDatabaseFileIsWhole(m_impl->name);
        // The engine would wait for such a process for good.
        if (const auto holder = findStoppedHolder(m_impl->name))
            throw Error("Cannot open the database \"" + m_impl->name + "\"\n" + stoppedHolderText(*holder)
                        + ", then try again");
    }
    if (!m_impl->refusedLogin.empty() && m_impl->refusedLogin == m_impl->loginKey())
        throw Error(m_impl->refusedMessage);
    if (!m_impl->unreachableName.empty() && m_impl->unreachableName == m_impl->name)
        throw Error(m_impl->unreachableMessage);
    if (!isServerDatabaseName(m_impl->name))
        reuseEngineFiles(m_impl->name);
    const std::string dpb = m_impl->connectionBlock(false, {}, 0);
    // Claimed before the attach so that the guard is already in place while the engine opens the
    // file. The failure branch below releases it again.
    m_impl->guard.claim(m_impl->name);
    StatusVector status;
    isc_db_handle handle = 0;
    // A steady clock is used because a change of the system time must not look like a timeout.
    const auto started = std::chrono::steady_clock::now();
    noteEmbeddedEngineUse(m_impl->name);
    isc_attach_database(status.get(), 0, m_impl->name.c_str(), &handle, static_cast<short>(dpb.size()),
                        dpb.data());
    if (status.failed()) {
        // The half second of slack catches a client library that gives up slightly early: with a
        // limit of 10 seconds, 9.5 seconds or more counts as timed out.
        const bool timedOut = std::chrono::steady_clock::now() - started
                              >= std::chrono::seconds(connectTimeout()) - std::chrono::milliseconds(500);
        // A handle left by a failed attach is given back here, since m_impl->handle was not set
        // and close() would not see it. Its own status vector keeps the first error intact for the
        // message.
        if (handle) {
            StatusVector ignored;
            isc_detach_database(ignored.get(), &handle);
        }
        m_impl->guard.release();
        std::string message = "Cannot open the database \"" + m_impl->name + "\"\n" + status.message();
        const bool server = isServerDatabaseName(m_impl->name);
        if (server && timedOut)
            message += "\nThe server did not answer within " + std::to_string(connectTimeout()) + " seconds";
        // Refused logins are remembered for local files as well as servers, but unreachability
        // only for servers, since a local file may become available at any moment.
        if (status.code() == isc_login) {
            m_impl->refusedLogin = m_impl->loginKey();
            m_impl->refusedMessage = message;
        } else if (server && (timedOut || status.isUnreachableServer())) {
            m_impl->unreachableName = m_impl->name;
            m_impl->unreachableMessage = message;
        }
        throw Error(message);
    }
    // From here on isOpen() is true. readDialect() below works through this stored handle, so it
    // must stay after this line.
    m_impl->handle = handle;
    // A success makes remembered failures stale. Clearing the keys is enough, because open()
    // ignores the messages while the keys are empty.
    m_impl->refusedLogin.clear();
    m_impl->unreachableName.clear();
    if (!isServerDatabaseName(m_impl->name))
        reserveEngineFiles(m_impl->name);
    m_impl->readDialect();
}

// Drops any current attachment before building the new file. The stored handle changes only after
// the creation succeeded, so a failure leaves this object closed.
void Database::create(const std::string& defaultCharacterSet, int pageSize)
{
    close();
    if (m_impl->name.empty())
        throw Error("No database name is set");
    const std::string dpb = m_impl->connectionBlock(true, defaultCharacterSet, pageSize);
    StatusVector status;
    isc_db_handle handle = 0;
    noteEmbeddedEngineUse(m_impl->name);
    isc_create_database(status.get(), 0, m_impl->name.c_str(), &handle, static_cast<short>(dpb.size()),
                        dpb.data(), 0);
    status.check("Cannot create the database \"" + m_impl->name + "\"");
    m_impl->handle = handle;
    // Claimed after the creation, unlike in open(), so the error path above has no guard to
    // release.
    m_impl->guard.claim(m_impl->name);
    m_impl->readDialect();
}

bool Database::isOpen() const
{
    return m_impl && m_impl->handle != 0;
}

// Forgets the connection on this side only. The transaction goes first, so that its statements
// have zeroed handles and send no requests to the engine when they are closed or destroyed later.
void Database::abandon() noexcept
{
    if (!isOpen())
        return;
    if (m_impl->transaction)
        m_impl->transaction->abandon();
    g_connectionsAbandoned.store(true);
    m_impl->handle = 0;
    m_impl->guard.release();
}

// Ends things in the order of their dependence: rollback closes open results, then prepared
// statements are dropped while the attachment they belong to still exists, then comes the detach.
void Database::close() noexcept
{
    if (!isOpen())
        return;
    if (m_impl->isDamaged()) {
        abandon();
        return;
    }
    if (m_impl->transaction) {
        m_impl->transaction->rollback();
        m_impl->transaction->forgetPreparedStatements();
    }
    StatusVector status;
    isc_detach_database(status.get(), &m_impl->handle);
    // Cleared whatever the detach reported, so a second close() returns at once and the destructor
    // does not try again.
    m_impl->handle = 0;
    m_impl->guard.release();
}

int Database::dialect() const
{
    return m_impl->dialect;
}

bool Database::isDamaged() const
{
    return m_impl && m_impl->isDamaged();
}

// Zero while not attached. Callers copy it into a local variable because the client API takes a
// pointer to a handle.
std::uintptr_t Database::handle() const
{
    return static_cast<std::uintptr_t>(m_impl->handle);
}

// ------------------------------------------------------------- Transaction

Transaction::Transaction(Database& database) : m_database(database)
{
    m_database.m_impl->transaction = this;
}

Transaction::~Transaction()
{
    rollback();
    // Another Transaction made on the same Database replaces the registered pointer, so this one
    // removes itself only if it is still the registered one.
    if (m_database.m_impl && m_database.m_impl->transaction == this)
        m_database.m_impl->transaction = nullptr;
}

bool Transaction::isActive() const
{
    return m_handle != 0;
}

// Each statement execution passes through here, which is how a first query opens the database
// without an explicit open(). With a transaction already active it sends nothing.
void Transaction::ensureActive()
{
    if (m_database.isDamaged())
        m_database.m_impl->raiseDamaged();
    if (isActive())
        return;
    m_database.open();
    // Items without data are a single byte. The lock timeout carries its length, 1, and then one
    // byte with the seconds, here 5, so lockTimeout() must fit in a byte.
    const char tpb[] = {
        static_cast<char>(isc_tpb_version3),     static_cast<char>(isc_tpb_write),
        static_cast<char>(isc_tpb_consistency),  static_cast<char>(isc_tpb_wait),
        static_cast<char>(isc_tpb_lock_timeout), 1,
        static_cast<char>(lockTimeout()),
    };
    isc_db_handle db = toDb(m_database.handle());
    TransactionElement element{&db, static_cast<int>(sizeof tpb), tpb};
    StatusVector status;
    isc_tr_handle handle = 0;
    isc_start_multiple(status.get(), &handle, 1, &element);
    m_database.m_impl->check(status);
    // Stored only after the check, so a failed start leaves the transaction inactive and the next
    // statement can try again.
    m_handle = static_cast<std::uintptr_t>(handle);
}

void Transaction::commit()
{
    if (!isActive())
        throw Error("Transaction is not active");
    if (m_database.isDamaged())
        m_database.m_impl->raiseDamaged();
    // Closing a result ends its cursor but keeps the statement prepared, so the same text can run
    // in the next transaction without a new preparation.
    for (Statement* statement : m_statements)
        statement->close();
    isc_tr_handle handle = toTr(m_handle);
    StatusVector status;
    isc_commit_transaction(status.get(), &handle);
    // If the commit fails, this throws before the handle is cleared. The transaction then still
    // counts as active, and the caller or the destructor can roll it back.
    m_database.m_impl->check(status);
    m_handle = 0;
}

// Safe to call from destructors: the engine's answer is ignored, and the transaction is inactive
// afterwards either way.
void Transaction::rollback() noexcept
{
    if (!isActive())
        return;
    if (m_database.isDamaged()) {
        abandon();
        return;
    }
    for (Statement* statement : m_statements)
        statement->close();
    isc_tr_handle handle = toTr(m_handle);
    StatusVector status;
    isc_rollback_transaction(status.get(), &handle);
    m_handle = 0;
}

std::uintptr_t Transaction::handle() const
{
    return m_handle;
}

void Transaction::abandon() noexcept
{
    for (Statement* statement : m_statements)
        statement->abandon();
    m_handle = 0;
}

void Transaction::forgetPreparedStatements() noexcept
{
    for (Statement* statement : m_statements)
        statement->forgetPrepared();
}

// The list holds plain pointers. A Statement adds itself when constructed and removes itself when
// destroyed, so the list does not keep a dead object.
void Transaction::attach(Statement* statement)
{
    m_statements.push_back(statement);
}

void Transaction::detach(Statement* statement)
{
    std::erase(m_statements, statement);
}

// --------------------------------------------------------------- Statement

namespace {

// An XSQLDA with room for `count` variables, zero-initialised.
struct Descriptor {
    std::vector<char> storage;

    explicit Descriptor(int count = 1) { resize(count); }

    // Zeroes the whole block and may move it, so earlier contents and pointers from get() are
    // lost. At least one variable is allocated, even for a count of 0, and sqln tells the engine
    // how many fit.
    void resize(int count)
    {
        count = std::max(count, 1);
        storage.assign(XSQLDA_LENGTH(count), 0);
        get()->version = SQLDA_VERSION1;
        get()->sqln = static_cast<ISC_SHORT>(count);
    }
    XSQLDA* get() { return reinterpret_cast<XSQLDA*>(storage.data()); }
};

// A column value of type T from the engine's (possibly unaligned) buffer.
template <typename T>
T load(const char* data)
{
    // Copied byte by byte because a direct read through a cast pointer could break the alignment
    // and aliasing rules.
    T value{};
    std::memcpy(&value, data, sizeof value);
    return value;
}

// An integer column's value; one with a scale (NUMERIC, DECIMAL) keeps its
// decimal text with the point, and reads as the integer of its digits.
void addScaledInteger(ResultRows& rows, std::int64_t value, int scale)
{
    if (scale == 0) {
        rows.addInteger(value);
        return;
    }
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (scale < 0) {
        const auto places = static_cast<std::size_t>(-scale);
        // Pads so that a digit stands before the point. The value -5 with scale -2 has digits "5",
        // gets two zeros to "005", becomes "0.05" and is stored as "-0.05"; 12345 needs no padding
        // and becomes "123.45".
        if (digits.size() <= places)
            digits.insert(0, places - digits.size() + 1, '0');
        digits.insert(digits.size() - places, ".");
    }
    rows.addNumber(value, (value < 0 ? "-" : "") + digits);
}

// One statement text prepared on the engine, with the buffers its rows are
// fetched into.
struct PreparedStatement {
    std::string sql;
    isc_stmt_handle handle = 0;
    // Its variables point into outputBuffers and outputIndicators, so those vectors must not be
    // resized after prepare() has linked them. Copying is deleted for the same reason, and because
    // two owners would drop one handle twice.
    Descriptor output;
    std::vector<std::vector<char>> outputBuffers;
    std::vector<short> outputIndicators;
    std::vector<std::string> columnNames;
    int inputCount = 0;

    PreparedStatement() = default;
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;
    ~PreparedStatement() { release(); }

    // A zero handle means there is nothing to drop. Abandoning relies on this: it zeroes the
    // handle first, and the destructor then stays silent.
    void release() noexcept
    {
        if (handle) {
            StatusVector status;
            isc_dsql_free_statement(status.get(), &handle, DSQL_drop);
            handle = 0;
        }
    }
};

}  // namespace

struct Statement::Impl {
    // The texts this object ran lately stay prepared, the latest last: a
    // search sends the same few statements every time, and preparing one
    // costs more than running it.
    static constexpr std::size_t kPreparedKept = 16;
    // Ordered from least to most recently used. Entries are held by pointer, so reordering the
    // vector leaves `current` valid.
    std::vector<std::unique_ptr<PreparedStatement>> prepared;
    // Points into `prepared`, or is null when the present text has not been looked up yet.
    PreparedStatement* current = nullptr;
    // Holds the rows fetched so far, not the whole result; `cursor` indexes it, and `exhausted`
    // tells whether the engine has more.
    ResultRows rows;
    std::size_t cursor = 0;
    bool exhausted = true;

    PreparedStatement* find(const std::string& sql)
    {
        const auto it = std::find_if(prepared.begin(), prepared.end(),
                                     [&](const auto& entry) { return entry->sql == sql; });
        if (it == prepared.end())
            return nullptr;
        // Moves the hit to the back as the latest used: with A, B, C kept, finding A leaves B, C,
        // A.
        std::rotate(it, it + 1, prepared.end());
        return prepared.back().get();
    }

    void keep(std::unique_ptr<PreparedStatement> entry)
    {
        // At 16 entries the front one, unused for longest, is destroyed and thereby dropped on the
        // engine. A 17th distinct text thus costs the oldest its preparation.
        if (prepared.size() >= kPreparedKept)
            prepared.erase(prepared.begin());
        prepared.push_back(std::move(entry));
    }

    void release() noexcept
    {
        // Cleared first because it points to an entry that the next line destroys.
        current = nullptr;
        prepared.clear();
    }

    // Lets go of every statement without telling the engine.
    void abandon() noexcept
    {
        for (auto& entry : prepared)
            entry->handle = 0;
        release();
    }
};

Statement::Statement(Database& database, Transaction& transaction)
    : m_database(database), m_transaction(transaction), m_impl(std::make_unique<Impl>())
{
    m_transaction.attach(this);
}

Statement::~Statement()
{
    close();
    if (m_database.isDamaged())
        m_impl->abandon();
    else
        m_impl->release();
    m_transaction.detach(this);
}

void Statement::setStatement(std::vector<std::string> lines, std::vector<std::string> values)
{
    // Must run before `current` is reset, since close() needs that pointer to end the open cursor
    // on the engine.
    close();
    m_impl->current = nullptr;
    m_lines = std::move(lines);
    m_values = std::move(values);
}

void Statement::setValues(std::vector<std::string> values)
{
    close();
    m_values = std::move(values);
}

// The joined text is also the key under which a prepared statement is found again, so a change in
// line breaks or spacing leads to a new preparation.
std::string Statement::text() const
{
    std::string joined;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (i)
            joined += '\n';
        joined += m_lines[i];
    }
    return joined;
}

void Statement::forgetPrepared() noexcept
{
    close();
    if (m_database.isDamaged())
        m_impl->abandon();
    else
        m_impl->release();
}

void Statement::abandon() noexcept
{
    // With the handle zeroed, close() resets the local state without a call to the engine, even if
    // the database is not marked damaged.
    if (m_impl->current)
        m_impl->current->handle = 0;
    close();
    m_impl->abandon();
}

// Makes `current` point to a statement ready for the present text: the one already set, a kept
// one, or a new one. `current` stays null if any step throws, and the unfinished entry is then
// destroyed with its handle.
void Statement::prepare()
{
    if (m_database.isDamaged())
        m_database.m_impl->raiseDamaged();
    if (m_impl->current)
        return;
    const std::string sql = text();
    if ((m_impl->current = m_impl->find(sql)))
        return;

    m_transaction.ensureActive();
    auto entry = std::make_unique<PreparedStatement>();
    entry->sql = sql;
    isc_db_handle db = toDb(m_database.handle());
    isc_tr_handle tr = toTr(m_transaction.handle());
    StatusVector status;
    isc_dsql_allocate_statement(status.get(), &db, &entry->handle);
    m_database.m_impl->check(status);

    auto& output = entry->output;
    output.resize(16);
    // The length 0 tells the engine that the text ends at its null byte.
    isc_dsql_prepare(status.get(), &tr, &entry->handle, 0, sql.c_str(),
                     static_cast<unsigned short>(m_database.dialect()), output.get());
    m_database.m_impl->check(status);
    // sqld is the real column count, even when it exceeds the room given. For 20 columns and room
    // for 16, the descriptor grows to 20 and is filled in again by a describe, without preparing
    // twice.
    if (output.get()->sqld > output.get()->sqln) {
        output.resize(output.get()->sqld);
        isc_dsql_describe(status.get(), &entry->handle, 1, output.get());
        m_database.m_impl->check(status);
    }

    Descriptor input(1);
    isc_dsql_describe_bind(status.get(), &entry->handle, 1, input.get());
    m_database.m_impl->check(status);
    // One slot is enough here, because just the number of parameters is needed; execute() builds
    // the real input descriptor.
    entry->inputCount = input.get()->sqld;

    // Output columns: keep each column's own type, with a buffer of its size.
    XSQLDA* out = output.get();
    const int columns = out->sqld;
    entry->outputBuffers.assign(static_cast<std::size_t>(columns), {});
    entry->outputIndicators.assign(static_cast<std::size_t>(columns), 0);
    for (int i = 0; i < columns; ++i) {
        XSQLVAR& var = out->sqlvar[i];
        // A varying column's sqllen excludes the two-byte length stored before its characters,
        // hence the addition below. Buffers have at least 8 bytes.
        std::size_t size = static_cast<std::size_t>(var.sqllen);
        if ((var.sqltype & ~1) == SQL_VARYING)
            size += sizeof(short);
        entry->outputBuffers[i].assign(std::max<std::size_t>(size, 8), 0);
        var.sqldata = entry->outputBuffers[i].data();
        var.sqlind = &entry->outputIndicators[i];
        std::string name(var.aliasname, static_cast<std::size_t>(var.aliasname_length));
        // Stored in upper case once, so that columnIndex() has to convert only the requested name
        // at each read.
        for (char& c : name)
            c = upperAscii(c);
        entry->columnNames.push_back(name);
    }
    m_impl->current = entry.get();
    m_impl->keep(std::move(entry));
}

// Shared path of run() and query(). The old result is closed first, since the same prepared
// statement may be about to run again. With wantRows false the object stays closed, and the read
// methods refuse.
void Statement::execute(bool wantRows)
{
    close();
    if (m_database.isDamaged())
        m_database.m_impl->raiseDamaged();
    // Needed even for a kept statement: prepare() returns early for one and would not start the
    // transaction.
    m_transaction.ensureActive();
    prepare();
    PreparedStatement& prepared = *m_impl->current;
    // Compared before anything is sent. setValues() does not check the count itself, so a wrong
    // number of values shows up here.
    if (static_cast<int>(m_values.size()) != prepared.inputCount)
        throw Error("The statement expects " + std::to_string(prepared.inputCount) + " values but "
                    + std::to_string(m_values.size()) + " were given");

    // Every value goes to the engine as text, unchanged.
    Descriptor input(static_cast<int>(m_values.size()));
    input.get()->sqld = static_cast<ISC_SHORT>(m_values.size());
    std::vector<short> indicators(m_values.size(), 0);
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        XSQLVAR& var = input.get()->sqlvar[i];
        // The length field is a signed short, so 32767 bytes is the most one value can have.
        if (m_values[i].size() > static_cast<std::size_t>(std::numeric_limits<short>::max()))
            throw Error("A value is too long for the database");
        var.sqltype = SQL_TEXT + 1;
        var.sqllen = static_cast<ISC_SHORT>(m_values[i].size());
        // Points straight into m_values, so the values must not change until the execute call
        // returns.
        var.sqldata = const_cast<char*>(m_values[i].data());
        // The indicator stays 0, meaning not null: an empty string is sent as text of length zero,
        // not as a null.
        var.sqlind = &indicators[i];
    }

    isc_tr_handle tr = toTr(m_transaction.handle());
    StatusVector status;
    isc_dsql_execute(status.get(), &tr, &prepared.handle, static_cast<unsigned short>(m_database.dialect()),
                     m_values.empty() ? nullptr : input.get());
    m_database.m_impl->check(status);

    m_impl->rows.reset(prepared.columnNames.size());
    m_impl->cursor = 0;
    if (wantRows) {
        // Set before the first fetch, so that if the fetch throws, a later close() still ends the
        // cursor on the engine.
        m_open = true;
        // A statement without output columns has no rows to fetch, so its result is at its end at
        // once.
        m_impl->exhausted = prepared.output.get()->sqld == 0;
        if (!m_impl->exhausted)
            fetchRow();
    }
}

void Statement::run()
{
    execute(false);
}
void Statement::query()
{
    execute(true);
}

// Appends one row to the buffer, or marks the result exhausted. Each column must add exactly one
// cell, nulls included, because the cells are later found by row and column index.
void Statement::fetchRow()
{
    if (m_impl->exhausted)
        return;
    if (m_database.isDamaged())
        m_database.m_impl->raiseDamaged();
    StatusVector status;
    PreparedStatement& prepared = *m_impl->current;
    XSQLDA* out = prepared.output.get();
    const ISC_STATUS result = isc_dsql_fetch(status.get(), &prepared.handle,
                                             static_cast<unsigned short>(m_database.dialect()), out);
    // The fetch call returns 100 when no row is left. That is not an error, so it is handled
    // before the status check.
    if (result == 100) {
        m_impl->exhausted = true;
        return;
    }
    m_database.m_impl->check(status);

    ResultRows& rows = m_impl->rows;
    for (int i = 0; i < out->sqld; ++i) {
        const XSQLVAR& var = out->sqlvar[i];
        // The lowest bit of sqltype marks a column that may be null, and its indicator counts only
        // then. The same bit is masked off below to compare the plain type.
        if ((var.sqltype & 1) && *var.sqlind < 0) {
            rows.addNull();
            continue;
        }
        const char* data = var.sqldata;
        switch (var.sqltype & ~1) {
        case SQL_VARYING: {
            short length = 0;
            std::memcpy(&length, data, sizeof length);
            rows.addText({data + sizeof(short), static_cast<std::size_t>(std::max<short>(length, 0))});
            break;
        }
        case SQL_TEXT:
            // A fixed-length column is passed on at its full declared length, including the blanks
            // the engine pads it with.
            rows.addText({data, static_cast<std::size_t>(var.sqllen)});
            break;
        case SQL_SHORT:
            addScaledInteger(rows, load<short>(data), var.sqlscale);
            break;
        case SQL_LONG:
            addScaledInteger(rows, load<ISC_LONG>(data), var.sqlscale);
            break;
        case SQL_INT64:
            addScaledInteger(rows, load<ISC_INT64>(data), var.sqlscale);
            break;
        case SQL_DOUBLE:
            // The integer reading cuts off the fraction and the text has six decimals: 2.75 gives
            // 2 and "2.750000".
            rows.addNumber(static_cast<std::int64_t>(load<double>(data)), std::to_string(load<double>(data)));
            break;
        case SQL_FLOAT:
            rows.addNumber(static_cast<std::int64_t>(load<float>(data)), std::to_string(load<float>(data)));
            break;
        case SQL_BOOLEAN:
            rows.addNumber(*data ? 1 : 0, *data ? "TRUE" : "FALSE");
            break;
        default:
            // Cells of earlier columns in this row are already in the buffer; they are removed so
            // that it holds whole rows when the error leaves.
            rows.dropUnfinishedRow();
            throw Error("Column " + prepared.columnNames[static_cast<std::size_t>(i)]
                        + " has a type this program cannot read");
        }
    }
}

bool Statement::atEnd() const
{
    if (!m_open)
        return true;
    // Both conditions count: the cursor may stand past the buffered rows only once the engine has
    // none left.
    return m_impl->cursor >= m_impl->rows.size() && m_impl->exhausted;
}

void Statement::next()
{
    if (atEnd())
        return;
    ++m_impl->cursor;
    // Rows already buffered, for instance after rowCount(), are stepped through without a fetch.
    if (m_impl->cursor >= m_impl->rows.size())
        fetchRow();
}

namespace {
// The position of `column` among the result's column names (upper case),
// compared without regard to the case of A-Z.
std::size_t columnIndex(const std::vector<std::string>& names, const std::string& column)
{
    // When two columns share a name, the first one is found. A request for "Id" matches the stored
    // "ID".
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (name.size() == column.size()
            && std::equal(name.begin(), name.end(), column.begin(),
                          [](char upper, char given) { return upper == upperAscii(given); }))
            return i;
    }
    throw Error("Field '" + column + "' not found");
}
}  // namespace

std::string Statement::readText(const std::string& column) const
{
    // Tested before anything else because `current` may be null while no result is open.
    if (!m_open)
        throw Error("The statement has no open result");
    const std::size_t index = columnIndex(m_impl->current->columnNames, column);
    if (m_impl->cursor >= m_impl->rows.size())
        throw Error("The result has no current row");
    return m_impl->rows.text(m_impl->cursor, index);
}

std::int32_t Statement::readInteger(const std::string& column) const
{
    if (!m_open)
        throw Error("The statement has no open result");
    const std::size_t index = columnIndex(m_impl->current->columnNames, column);
    if (m_impl->cursor >= m_impl->rows.size())
        throw Error("The result has no current row");
    return m_impl->rows.integer(m_impl->cursor, index);
}

int Statement::rowCount()
{
    if (!m_open)
        return 0;
    // With three rows, query() has fetched one; the loop fetches two more, and a further call
    // meets the end, giving 3. The whole result is then in memory, so the cursor can return to the
    // start.
    while (!m_impl->exhausted)
        fetchRow();
    m_impl->cursor = 0;
    return static_cast<int>(m_impl->rows.size());
}

void Statement::close() noexcept
{
    if (m_open && m_impl->current && m_impl->current->handle && !m_database.isDamaged()) {
        StatusVector status;
        // DSQL_close ends the cursor and keeps the statement prepared for another run; dropping it
        // is left to PreparedStatement::release().
        isc_dsql_free_statement(status.get(), &m_impl->current->handle, DSQL_close);
    }
    m_open = false;
    m_impl->rows.reset(0);
    m_impl->cursor = 0;
    // A closed statement counts as exhausted, so a stray fetchRow() returns before it touches
    // `current`.
    m_impl->exhausted = true;
}

}  // namespace sonorix
