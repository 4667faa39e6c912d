// The program's LIKE for SQLite: "*" any run, "?" one character, case-insensitive, Cyrillic
// included, installed on every connection in place of the engine's own.

#include "data/sqlite_engine.h"

#include <sqlite3.h>

#include <memory>

namespace Engine {

namespace {

struct Like_Pattern
{
    QString Folded;
    QChar Escape;
    bool Has_Escape = false;
};

// Length in UTF-16 units of the character at i.
qsizetype Char_Length(const QString& s, qsizetype i)
{
    return (i + 1 < s.size() && s[i].isHighSurrogate() && s[i + 1].isLowSurrogate()) ? 2 : 1;
}

bool Like_Match(const Like_Pattern& p, const QString& text)
{
    const QString& pat = p.Folded;
    qsizetype pi = 0, ti = 0;
    // A mismatch returns to the last star met: star_p is the pattern position just after it,
    // star_t the text position it reaches up to. With "*ab" and "aab", "a" matches, "b" fails
    // against the second "a", star_t becomes 1, and the retry from there matches "ab".
    qsizetype star_p = -1, star_t = 0;
    while (ti < text.size()) {
        if (pi < pat.size()) {
            const QChar c = pat[pi];
            // An escape that ends the pattern has nothing to protect and drops to the branches
            // below, as a character like any other.
            if (p.Has_Escape && c == p.Escape && pi + 1 < pat.size()) {
                const qsizetype len = Char_Length(pat, pi + 1);
                // mid() clips at the end of the text, so a remainder too short to match compares
                // unequal and needs no range check.
                if (QStringView(pat).mid(pi + 1, len) == QStringView(text).mid(ti, len)) {
                    pi += 1 + len;
                    ti += len;
                    continue;
                }
            } else if (c == u'*') {
                star_p = ++pi;
                star_t = ti;
                continue;
            } else if (c == u'?') {
                ti += Char_Length(text, ti);
                ++pi;
                continue;
            } else {
                const qsizetype len = Char_Length(pat, pi);
                if (QStringView(pat).mid(pi, len) == QStringView(text).mid(ti, len)) {
                    pi += len;
                    ti += len;
                    continue;
                }
            }
        }
        if (star_p < 0)
            return false;
        // Let the last star swallow one more character and retry from there.
        star_t += Char_Length(text, star_t);
        ti = star_t;
        pi = star_p;
    }
    // The text is used up, and stars left over match the empty run: "ab**" still matches "ab",
    // "ab?" does not.
    while (pi < pat.size() && pat[pi] == u'*')
        ++pi;
    return pi == pat.size();
}

QString Value_Text(sqlite3_value* v)
{
    // sqlite3_value_text converts the value to UTF-8, and the byte count read next is then that of
    // the converted text; the two calls must keep this order.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
}

void Free_Pattern(void* p) { delete static_cast<Like_Pattern*>(p); }

// SQLite calls like(pattern, text[, escape]) for "text LIKE pattern".
void Like_Function(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const QString text = Value_Text(argv[1]).toCaseFolded();
    if (const auto* cached = static_cast<const Like_Pattern*>(sqlite3_get_auxdata(ctx, 0))) {
        sqlite3_result_int(ctx, Like_Match(*cached, text) ? 1 : 0);
        return;
    }
    auto pattern = std::make_unique<Like_Pattern>();
    pattern->Folded = Value_Text(argv[0]).toCaseFolded();
    if (argc == 3) {
        const QString escape = Value_Text(argv[2]);
        // size() counts UTF-16 units, so an empty escape and a character that takes a surrogate
        // pair both end in the error.
        if (escape.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        pattern->Escape = escape.toCaseFolded()[0];
        pattern->Has_Escape = true;
    }
    // The match is taken before the pattern is handed over, as SQLite may free it at once inside
    // sqlite3_set_auxdata.
    const bool match = Like_Match(*pattern, text);
    // The folded pattern is kept for the next rows of the same statement.
    sqlite3_set_auxdata(ctx, 0, pattern.release(), Free_Pattern);
    sqlite3_result_int(ctx, match ? 1 : 0);
}
}

int Install_Like(sqlite3* db)
{
    int rc = SQLITE_OK;
    // The forms without and with ESCAPE are registered under separate argument counts; the first
    // failure ends the loop and is returned.
    for (int args = 2; rc == SQLITE_OK && args <= 3; ++args)
        rc = sqlite3_create_function_v2(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                        Like_Function, nullptr, nullptr, nullptr);
    return rc;
}

}
