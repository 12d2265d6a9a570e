/*
 * Runs SQL through the client library's XSQLDA interface. Prepare turns named parameters into
 * markers, has the engine describe both sides and allots the output buffers; the setters only
 * store values; Execute builds the input buffers from them and opens a cursor for a SELECT; Fetch
 * decodes a row into Values. The handle, descriptors, parameters and current row live in Impl and
 * are reset together when the statement is dropped. The transaction belongs to the Database, which
 * tells the statement when its cursor or the connection ends.
 */
#include "platform/firebird/FbStatement.h"

#include <ibase.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/firebird/FbIsc.h"
#include "platform/firebird/FbSql.h"

namespace fb {
namespace {

// An XSQLDA of n columns with a buffer for each.
struct Sqlda {
    // Owned here: allotted with calloc and released with free, which is why copying is ruled out.
    XSQLDA* da = nullptr;
    // The sqldata and sqlind pointers lead into these two vectors, so they must not be resized
    // while the descriptor is in use.
    std::vector<std::string> data;
    std::vector<short> ind;

    explicit Sqlda(int n = 1) { Alloc(n); }
    ~Sqlda() { std::free(da); }
    Sqlda(const Sqlda&) = delete;
    Sqlda& operator=(const Sqlda&) = delete;

    // Replaces the descriptor, and with it the old descriptions and buffer pointers. sqln is the
    // room for columns, sqld the number the engine described; a fresh area has sqld 0.
    void Alloc(int n) {
        std::free(da);
        if (n < 1) n = 1;
        da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
        da->version = SQLDA_VERSION1;
        da->sqln = static_cast<short>(n);
    }
    int Count() const { return da->sqld; }
    XSQLVAR& Var(int i) { return da->sqlvar[i]; }
    const XSQLVAR& Var(int i) const { return da->sqlvar[i]; }

    // Buffers for every described output column; every column reports null.
    void Bind() {
        data.assign(Count(), std::string());
        ind.assign(Count(), 0);
        for (int i = 0; i < Count(); ++i) {
            XSQLVAR& v = Var(i);
            // A VARYING starts with a 2-byte length that sqllen leaves out: for 80 bytes of text
            // the buffer gets 80 + 2 + 1 = 83.
            const std::size_t len = (v.sqltype & ~1) == SQL_VARYING ? v.sqllen + 2 : v.sqllen;
            data[i].assign(len + 1, '\0');
            v.sqldata = data[i].data();
            // With the nullable bit set the engine reports a null through sqlind, even for a
            // column described as NOT NULL.
            v.sqltype |= 1;
            v.sqlind = &ind[i];
        }
    }
};

// Writes a scaled integer as decimal text and notes in out when it is whole. For v = -305 and
// scale -2, div is 100, ip 3 and fp 5, and fp is padded to two digits: "-3.05". For 400 the text
// is "4.00" and the number 4.
std::string Scaled(long long v, int scale, Value& out) {
    if (scale >= 0) {
        out.whole = true;
        out.number = v;
        return std::to_string(v);
    }
    long long div = 1;
    // Stops at 18 places, as ten to the 19th does not fit a long long.
    for (int i = 0; i < -scale && i < 18; ++i) div *= 10;
    const bool neg = v < 0;
    // The sign is taken off in unsigned arithmetic, because negating the smallest long long would
    // overflow.
    const unsigned long long a = neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    const unsigned long long ip = a / static_cast<unsigned long long>(div);
    const unsigned long long fp = a % static_cast<unsigned long long>(div);
    if (fp == 0) {
        out.whole = true;
        out.number = neg ? -static_cast<long long>(ip) : static_cast<long long>(ip);
    }
    char buf[80];
    std::snprintf(buf, sizeof buf, "%s%llu.%0*llu", neg ? "-" : "", ip, std::min(-scale, 19), fp);
    return buf;
}

std::string FloatText(double d, int digits, Value& out) {
    // The bound stays below the long long limit of about 9.22e18, so the cast is defined; isfinite
    // keeps out infinities and NaN.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e18) {
        out.whole = true;
        out.number = static_cast<long long>(d);
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, d);
    return buf;
}

std::string DateText(const std::tm& t, bool date, bool time) {
    char buf[96];
    // A timestamp at midnight is written as a date alone, so a dialect 1 DATE without a time reads
    // "2024/03/01".
    if (date && time && (t.tm_hour || t.tm_min || t.tm_sec))
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                      t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    else if (date)
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

bool ReadBlob(isc_db_handle* db, isc_tr_handle* tr, ISC_QUAD id, std::string& out, std::string& err) {
    ISC_STATUS_ARRAY st;
    isc_blob_handle bh = 0;
    out.clear();
    if (isc_open_blob2(st, db, tr, &bh, &id, 0, nullptr)) {
        err = StatusText(st);
        return false;
    }
    char buf[32768];
    for (;;) {
        unsigned short got = 0;
        const ISC_STATUS r = isc_get_segment(st, &bh, &got, sizeof buf, buf);
        // isc_segment means that the segment was longer than buf: this part is good and the next
        // call brings the rest. Both results therefore append and go on.
        if (r == 0 || st[1] == isc_segment) {
            out.append(buf, got);
            continue;
        }
        if (st[1] == isc_segstr_eof) break;
        err = StatusText(st);
        // Cancel releases the blob handle on the failure path, where the normal close is not
        // reached.
        isc_cancel_blob(st, &bh);
        return false;
    }
    isc_close_blob(st, &bh);
    return true;
}

bool WriteBlob(isc_db_handle* db, isc_tr_handle* tr, const std::string& bytes, ISC_QUAD& id,
               std::string& err) {
    ISC_STATUS_ARRAY st;
    isc_blob_handle bh = 0;
    if (isc_create_blob2(st, db, tr, &bh, &id, 0, nullptr)) {
        err = StatusText(st);
        return false;
    }
    for (std::size_t pos = 0; pos < bytes.size(); pos += 32768) {
        // A segment length is an unsigned short, so long data goes in pieces: 70000 bytes become
        // 32768, 32768 and 4464. Empty data writes no segment and leaves an empty blob.
        const std::size_t n = std::min<std::size_t>(32768, bytes.size() - pos);
        if (isc_put_segment(st, &bh, static_cast<unsigned short>(n), bytes.data() + pos)) {
            err = StatusText(st);
            isc_cancel_blob(st, &bh);
            return false;
        }
    }
    if (isc_close_blob(st, &bh)) {
        err = StatusText(st);
        return false;
    }
    return true;
}

}  // namespace

// Takes the number noted at decoding when there is one; otherwise the text has to be an optional
// sign and digits and nothing else. "+12" gives 12, while " 12", "4.5" and a lone "-" are refused.
// On false, out is left as it was.
bool ValueAsInteger(const Value& v, long long& out) {
    if (v.null) return false;
    if (v.whole) {
        out = v.number;
        return true;
    }
    const std::string& s = v.text;
    std::size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    if (i == s.size()) return false;
    for (std::size_t j = i; j < s.size(); ++j)
        if (s[j] < '0' || s[j] > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(s.c_str(), &end, 10);
    // More digits than a long long holds: strtoll would return its limit, which must not pass for
    // the value.
    if (errno == ERANGE) return false;
    out = n;
    return true;
}

struct Statement::Impl {
    isc_stmt_handle stmt = 0;
    bool select = false;
    bool open = false;
    Sqlda in, out;
    std::vector<std::string> names;
    struct Param {
        // A parameter that was not set is bound as null, like Null.
        enum Kind { Unset, Null, Text, Int, Blob, Raw } kind = Unset;
        std::string bytes;
        long long n = 0;
        RawValue raw;
    };
    // The values outlast an Execute, so a repeated run needs to set only what changes.
    std::vector<Param> params;
    std::vector<XSQLVAR> described;  // the input descriptions, to start each binding from
    // Buffers behind the input descriptor; the engine reads them during Execute.
    std::vector<std::string> inData;
    std::vector<short> inInd;
    std::vector<Column> columns;
    std::vector<Value> row;
};

// The database keeps a pointer to this statement until the destructor detaches it, so it has to
// outlive the statement.
Statement::Statement(Database& db) : d_(new Impl), db_(db) { db_.Attach(this); }

Statement::~Statement() {
    Free();
    db_.Detach(this);
}

// Gives the handle back and resets the rest. The handle is 0 afterwards, so a second call does not
// reach the engine; Prepare, its failure paths and the destructor rely on that.
void Statement::Free() {
    if (d_->stmt) {
        ISC_STATUS_ARRAY st;
        isc_dsql_free_statement(st, &d_->stmt, DSQL_drop);
    }
    Dropped();
}

// Resets the fields without calling the engine. Both descriptors shrink to room for one column, so
// Prepare starts from the same state as a new statement.
void Statement::Dropped() {
    d_->stmt = 0;
    d_->open = false;
    d_->select = false;
    d_->names.clear();
    d_->params.clear();
    d_->described.clear();
    d_->columns.clear();
    d_->row.clear();
    d_->in.Alloc(1);
    d_->out.Alloc(1);
}

// The engine has already closed the cursor with the transaction, so only the flag changes and the
// statement stays prepared.
void Statement::CursorClosed() { d_->open = false; }

bool Statement::Prepared() const { return d_->stmt != 0; }
bool Statement::IsSelect() const { return d_->select; }
bool Statement::IsOpen() const { return d_->open; }

bool Statement::Prepare(const std::string& sql, std::string& err) {
    // The old statement goes first, so after a failed Prepare nothing is left that could be run by
    // mistake.
    Free();
    sql_ = sql;
    if (!db_.Connected()) {
        err = "データベースに接続していません";
        return false;
    }
    isc_tr_handle* tr = db_.Transaction(err);
    if (!tr) return false;
    const std::string text = PositionalSql(sql, d_->names);
    ISC_STATUS_ARRAY st;
    if (isc_dsql_allocate_statement(st, db_.Handle(), &d_->stmt)) {
        err = StatusText(st);
        d_->stmt = 0;
        return false;
    }
    Sqlda& out = d_->out;
    // The descriptor has room for one column at this point; the engine still reports the full
    // number in sqld.
    if (isc_dsql_prepare(st, tr, &d_->stmt, 0, text.c_str(), 1, out.da)) {
        err = StatusText(st);
        Free();
        return false;
    }
    // Too little room, so the descriptor is made anew at the reported size and filled by a second
    // describe. The parameters below go the same way.
    if (out.da->sqld > out.da->sqln) {
        out.Alloc(out.da->sqld);
        if (isc_dsql_describe(st, &d_->stmt, 1, out.da)) {
            err = StatusText(st);
            Free();
            return false;
        }
    }
    Sqlda& in = d_->in;
    if (isc_dsql_describe_bind(st, &d_->stmt, 1, in.da)) {
        err = StatusText(st);
        Free();
        return false;
    }
    if (in.da->sqld > in.da->sqln) {
        in.Alloc(in.da->sqld);
        if (isc_dsql_describe_bind(st, &d_->stmt, 1, in.da)) {
            err = StatusText(st);
            Free();
            return false;
        }
    }
    // The statement's kind: only a SELECT has a cursor.
    char item = isc_info_sql_stmt_type;
    char info[16] = {};
    int type = 0;
    if (isc_dsql_sql_info(st, &d_->stmt, 1, &item, sizeof info, info) == 0 && info[0] == isc_info_sql_stmt_type) {
        // The reply is the item byte, a 2-byte length and then the value, hence the offsets 1 and
        // 3; isc_vax_integer reads the library's own byte order.
        const short len = static_cast<short>(isc_vax_integer(info + 1, 2));
        type = static_cast<int>(isc_vax_integer(info + 3, len));
    }
    // Columns alone do not decide: an INSERT with RETURNING has output columns but no cursor.
    d_->select = out.da->sqld > 0 && (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd);
    out.Bind();
    d_->columns.clear();
    for (int i = 0; i < out.Count(); ++i) d_->columns.push_back(DescribeColumn(out.Var(i)));
    const int n = in.da->sqld;
    // Copied, because Execute overwrites types and lengths in the descriptor itself.
    d_->described.assign(in.da->sqlvar, in.da->sqlvar + n);
    d_->params.assign(n, Impl::Param());
    // Makes names as long as params, so ParamName can index it for any valid parameter.
    d_->names.resize(n);
    return true;
}

int Statement::ParamCount() const { return static_cast<int>(d_->params.size()); }

const std::string& Statement::ParamName(int i) const {
    static const std::string none;
    return i >= 0 && i < ParamCount() ? d_->names[i] : none;
}

namespace {
bool CheckIndex(int i, int n, std::string& err) {
    if (i >= 0 && i < n) return true;
    err = "パラメータ番号が範囲外です: " + std::to_string(i);
    return false;
}
}  // namespace

bool Statement::SetText(int i, const std::string& text, std::string& err) {
    if (!CheckIndex(i, ParamCount(), err)) return false;
    auto& p = d_->params[i];
    // The type comes from the saved description, as the descriptor may still carry the type bound
    // by the last run. Text for a BLOB parameter has to be written as a blob first.
    p.kind = (d_->described[i].sqltype & ~1) == SQL_BLOB ? Impl::Param::Blob : Impl::Param::Text;
    p.bytes = text;
    return true;
}

bool Statement::SetInteger(int i, long long value, std::string& err) {
    if (!CheckIndex(i, ParamCount(), err)) return false;
    auto& p = d_->params[i];
    p.kind = Impl::Param::Int;
    p.n = value;
    return true;
}

bool Statement::SetNull(int i, std::string& err) {
    if (!CheckIndex(i, ParamCount(), err)) return false;
    d_->params[i].kind = Impl::Param::Null;
    return true;
}

bool Statement::SetBlob(int i, const std::string& bytes, std::string& err) {
    if (!CheckIndex(i, ParamCount(), err)) return false;
    auto& p = d_->params[i];
    p.kind = Impl::Param::Blob;
    p.bytes = bytes;
    return true;
}

bool Statement::SetRaw(int i, const RawValue& value, std::string& err) {
    if (!CheckIndex(i, ParamCount(), err)) return false;
    auto& p = d_->params[i];
    // A null raw value is bound as a plain null; its type and data are then not used.
    p.kind = value.null ? Impl::Param::Null : Impl::Param::Raw;
    p.raw = value;
    return true;
}

namespace {
// Calls set for each marker whose name matches, so a name used twice in the text is filled in both
// places. It stops at the first failure and reports a name that matches nothing.
template <typename F>
bool ByName(const std::vector<std::string>& names, const std::string& name, std::string& err, F set) {
    bool any = false;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        if (!SameName(names[i], name)) continue;
        any = true;
        if (!set(i)) return false;
    }
    if (!any) err = "パラメータがありません: " + name;
    return any;
}
}  // namespace

bool Statement::SetText(const std::string& name, const std::string& text, std::string& err) {
    return ByName(d_->names, name, err, [&](int i) { return SetText(i, text, err); });
}
bool Statement::SetInteger(const std::string& name, long long value, std::string& err) {
    return ByName(d_->names, name, err, [&](int i) { return SetInteger(i, value, err); });
}
bool Statement::SetNull(const std::string& name, std::string& err) {
    return ByName(d_->names, name, err, [&](int i) { return SetNull(i, err); });
}
bool Statement::SetBlob(const std::string& name, const std::string& bytes, std::string& err) {
    return ByName(d_->names, name, err, [&](int i) { return SetBlob(i, bytes, err); });
}

bool Statement::Execute(std::string& err) {
    if (!Prepared()) {
        err = "文が準備されていません";
        return false;
    }
    if (!db_.Connected()) {
        err = "データベースに接続していません";
        return false;
    }
    // A cursor left from the last run has to be closed before the statement can be executed again.
    Close();
    isc_tr_handle* tr = db_.Transaction(err);
    if (!tr) return false;
    // The parameters, each from its description.
    const int n = ParamCount();
    Sqlda& in = d_->in;
    // Sized before the loop takes pointers into the strings; growing the vectors later would leave
    // those pointers dangling.
    d_->inData.assign(n, std::string());
    d_->inInd.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = in.Var(i);
        // Starts from the description again, since the last run may have turned this entry into
        // text or an integer.
        v = d_->described[i];
        const auto& p = d_->params[i];
        std::string& buf = d_->inData[i];
        short& ind = d_->inInd[i];
        switch (p.kind) {
        case Impl::Param::Unset:
        case Impl::Param::Null:
            // The buffer covers the declared length and a VARYING's 2-byte prefix even though ind
            // = -1 marks a null.
            buf.assign(static_cast<std::size_t>(v.sqllen) + 2, '\0');
            ind = -1;
            break;
        case Impl::Param::Text:
            buf = p.bytes;
            // Character set NONE: the engine checks the bytes against the
            // column's character set (SJIS_0208 refuses lead bytes
            // 0xF0-0xFC, ASCII any non-ASCII byte) instead of taking them
            // unchecked as the connection's.
            v.sqlsubtype = 0;
            // Sent as fixed text whatever the target type; the engine converts it, so "3" can be
            // compared with an INTEGER.
            v.sqltype = SQL_TEXT;
            // sqllen is a signed short, so 32767 bytes is the most it can state.
            if (buf.size() > 32767) {
                err = "文字列が長すぎます";
                return false;
            }
            v.sqllen = static_cast<short>(buf.size());
            break;
        case Impl::Param::Int:
            buf.assign(reinterpret_cast<const char*>(&p.n), sizeof p.n);
            // The engine converts from 64 bits to the target type and scale: 4 stored in a
            // NUMERIC(9,2) becomes 4.00.
            v.sqltype = SQL_INT64;
            v.sqlscale = 0;
            v.sqllen = sizeof p.n;
            break;
        case Impl::Param::Blob: {
            ISC_QUAD id{};
            // The blob is written first, in the same transaction, and the statement then carries
            // only its id.
            if (!WriteBlob(db_.Handle(), tr, p.bytes, id, err)) return false;
            buf.assign(reinterpret_cast<const char*>(&id), sizeof id);
            v.sqltype = SQL_BLOB;
            v.sqllen = sizeof id;
            break;
        }
        case Impl::Param::Raw:
            buf = p.raw.data;
            v.sqltype = p.raw.type;
            v.sqlscale = p.raw.scale;
            v.sqlsubtype = p.raw.subtype;
            v.sqllen = p.raw.length;
            // A value read back holds only the used part of a VARYING, but
            // the engine reads the whole declared length when it is bound.
            buf.resize(std::max(buf.size(), static_cast<std::size_t>(v.sqllen) +
                                                ((v.sqltype & ~1) == SQL_VARYING ? 2 : 0)),
                       '\0');
            break;
        }
        // Keeps at least one byte behind sqldata for an empty text; sqllen stays 0.
        if (buf.empty()) buf.push_back('\0');
        // Comes after the switch, because the cases replace sqltype; without this bit the engine
        // would not look at ind.
        v.sqltype |= 1;
        v.sqldata = buf.data();
        v.sqlind = &ind;
    }
    ISC_STATUS_ARRAY st;
    if (isc_dsql_execute(st, tr, &d_->stmt, 1, n ? in.da : nullptr)) {
        err = StatusText(st);
        return false;
    }
    // Only a SELECT has rows to fetch. The old row is dropped, so Get cannot return values of an
    // earlier run.
    d_->open = d_->select;
    d_->row.clear();
    return true;
}

Statement::Fetched Statement::Fetch(std::string& err) {
    if (!d_->open) {
        err = "カーソルが開いていません";
        return Fetched::Error;
    }
    ISC_STATUS_ARRAY st;
    Sqlda& out = d_->out;
    const ISC_STATUS r = isc_dsql_fetch(st, &d_->stmt, 1, out.da);
    // 100 is the library's code for no more rows. The cursor is closed here, so a further Fetch
    // gives Error rather than End again.
    if (r == 100) {
        Close();
        d_->row.clear();
        return Fetched::End;
    }
    if (r) {
        err = StatusText(st);
        return Fetched::Error;
    }
    // The blobs below are read in this transaction; with the cursor open it is already running.
    isc_tr_handle* tr = db_.Transaction(err);
    if (!tr) return Fetched::Error;
    std::vector<Value>& row = d_->row;
    row.assign(out.Count(), Value());
    for (int i = 0; i < out.Count(); ++i) {
        const XSQLVAR& v = out.Var(i);
        Value& val = row[i];
        // A negative indicator means null; the Value keeps its initial state.
        if (*v.sqlind < 0) continue;
        val.null = false;
        const char* p = v.sqldata;
        switch (v.sqltype & ~1) {
        case SQL_VARYING: {
            short len;
            // Copied with memcpy, as the byte buffer gives no promise of alignment; the numeric
            // cases do the same.
            std::memcpy(&len, p, 2);
            val.text.assign(p + 2, len);
            break;
        }
        case SQL_TEXT: {
            std::size_t len = v.sqllen;
            // CHAR comes padded to its full length. Blanks that were part of the value cannot be
            // told from the padding and go too.
            if ((v.sqlsubtype & 0xFF) != 1)  // OCTETS keeps its bytes
                while (len > 0 && p[len - 1] == ' ') --len;
            val.text.assign(p, len);
            break;
        }
        case SQL_SHORT: {
            short x;
            std::memcpy(&x, p, sizeof x);
            // Scaled returns the text and sets whole and number in val on the way.
            val.text = Scaled(x, v.sqlscale, val);
            break;
        }
        case SQL_LONG: {
            ISC_LONG x;
            std::memcpy(&x, p, sizeof x);
            val.text = Scaled(x, v.sqlscale, val);
            break;
        }
        case SQL_INT64: {
            ISC_INT64 x;
            std::memcpy(&x, p, sizeof x);
            val.text = Scaled(x, v.sqlscale, val);
            break;
        }
        case SQL_FLOAT: {
            float x;
            std::memcpy(&x, p, sizeof x);
            // 7 digits suit a float, 15 a double: with more, a float 0.1 would show its rounding
            // error as 0.100000001.
            val.text = FloatText(x, 7, val);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double x;
            std::memcpy(&x, p, sizeof x);
            // Dialect 1 keeps a NUMERIC of more than 9 digits as a double with a scale, so it is
            // written with that many decimals: 2.5 at scale -2 gives "2.50".
            if (v.sqlscale < 0) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.*f", -v.sqlscale, x);
                val.text = buf;
                if (x == std::floor(x) && std::fabs(x) < 9.0e18) {
                    val.whole = true;
                    val.number = static_cast<long long>(x);
                }
            } else {
                val.text = FloatText(x, 15, val);
            }
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, p, sizeof ts);
            std::tm t{};
            isc_decode_timestamp(&ts, &t);
            val.text = DateText(t, true, true);
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE x;
            std::memcpy(&x, p, sizeof x);
            std::tm t{};
            isc_decode_sql_date(&x, &t);
            val.text = DateText(t, true, false);
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME x;
            std::memcpy(&x, p, sizeof x);
            std::tm t{};
            isc_decode_sql_time(&x, &t);
            val.text = DateText(t, false, true);
            break;
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            // The contents are read at once, so the row holds the bytes and not the id. A failure
            // here ends the fetch with part of the row filled.
            if (!ReadBlob(db_.Handle(), tr, id, val.text, err)) return Fetched::Error;
            break;
        }
        case SQL_BOOLEAN: val.text = *p ? "True" : "False"; break;
        default: val.text.clear();
        }
    }
    return Fetched::Row;
}

// DSQL_close ends the cursor but keeps the statement prepared for another Execute. Without an open
// cursor it does nothing.
void Statement::Close() {
    if (d_->open && d_->stmt) {
        ISC_STATUS_ARRAY st;
        isc_dsql_free_statement(st, &d_->stmt, DSQL_close);
    }
    d_->open = false;
}

int Statement::FieldCount() const { return static_cast<int>(d_->columns.size()); }

const Column& Statement::Field(int i) const {
    static const Column none;
    return i >= 0 && i < FieldCount() ? d_->columns[i] : none;
}

int Statement::FieldIndex(const std::string& name) const {
    // The first match wins when two columns share a name; -1 means none.
    for (int i = 0; i < FieldCount(); ++i)
        if (SameName(d_->columns[i].name, name)) return i;
    return -1;
}

const Value& Statement::Get(int i) const {
    static const Value none;
    // An index out of range, or no current row, gives a shared default Value instead of failing. A
    // reference into the row is good only until the next Fetch or Execute.
    return i >= 0 && i < static_cast<int>(d_->row.size()) ? d_->row[i] : none;
}

const std::vector<Value>& Statement::Row() const { return d_->row; }

bool Statement::GetRaw(int i, RawValue& out) const {
    // The bytes come from the output buffers, but the row decides: it is empty before the first
    // Fetch and after the end, so stale buffers are not handed out.
    if (i < 0 || i >= static_cast<int>(d_->row.size())) return false;
    const XSQLVAR& v = d_->out.Var(i);
    out = RawValue();
    out.null = *v.sqlind < 0;
    out.type = static_cast<short>(v.sqltype & ~1);
    out.scale = v.sqlscale;
    out.subtype = v.sqlsubtype;
    out.length = v.sqllen;
    if (!out.null) {
        std::size_t len = v.sqllen;
        // Only the used part is copied: "ab" gives 2 + 2 = 4 bytes, while out.length keeps the
        // declared length that Execute pads to. For a blob the data is the id, not the contents.
        if (out.type == SQL_VARYING) {
            short used;
            std::memcpy(&used, v.sqldata, 2);
            len = 2 + static_cast<std::size_t>(used);
        }
        out.data.assign(v.sqldata, len);
    }
    return true;
}

// The statement is dropped on return, but its transaction stays open: the caller has to commit.
// Rows of a SELECT are lost.
bool ExecSQL(Database& db, const std::string& sql, std::string& err) {
    Statement s(db);
    return s.Prepare(sql, err) && s.Execute(err);
}

bool TableNames(Database& db, std::vector<std::string>& names, std::string& err) {
    names.clear();
    Statement s(db);
    // The system flag may be null for a user's table, hence COALESCE; a view is known by its
    // RDB$VIEW_BLR.
    if (!s.Prepare("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS"
                   " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL"
                   " ORDER BY RDB$RELATION_NAME",
                   err) ||
        !s.Execute(err))
        return false;
    for (;;) {
        switch (s.Fetch(err)) {
        // The names are stored in a CHAR column; AsText gives them without the padding.
        case Statement::Fetched::Row: names.push_back(s.AsText(0)); break;
        case Statement::Fetched::End: return true;
        case Statement::Fetched::Error: return false;
        }
    }
}

bool Columns(Database& db, const std::string& table, std::vector<Column>& columns, std::string& err) {
    columns.clear();
    // The name goes into the SQL text as it is, so it is checked before the statement is built.
    if (!CheckIdentifier(table, err)) return false;
    Statement s(db);
    // Prepare alone makes the engine describe the columns; the query is not executed and no row is
    // read.
    if (!s.Prepare("SELECT * FROM " + table, err)) return false;
    for (int i = 0; i < s.FieldCount(); ++i) columns.push_back(s.Field(i));
    return true;
}

}  // namespace fb
