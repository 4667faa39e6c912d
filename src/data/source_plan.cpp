// Record-set sources: a table name or a SELECT, and whether its rows can be edited.

#include "data/sqlite_engine.h"
#include "data/tables.h"

#include <QHash>

#include <vector>

namespace Engine {

namespace {

// A piece of SQL with its place: Start is its first position in the text and End the one after its
// last, so a plan can cut the text at a token. Depth counts the round brackets open around it.
struct Token
{
    enum Kind { Word, Quoted, Literal, Number, Punct } Kind;
    QString Text;
    qsizetype Start;
    qsizetype End;
    int Depth;
    bool Is(const char* word) const
    {
        // Only an unquoted word can be a keyword: a column written "from" in quotes is Quoted and
        // does not match.
        return Kind == Word && Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool Is_Punct(char c) const { return Kind == Punct && Text.size() == 1 && Text[0] == QLatin1Char(c); }
};

// Characters from 0x80 up count as word characters, so a Cyrillic name is one token without
// quotes.
bool Is_Word_Char(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80; }

std::vector<Token> Tokenize(const QString& sql)
{
    std::vector<Token> tokens;
    int depth = 0;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
            continue;
        }
        const qsizetype start = i;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    // A doubled closing quote stands for the quote itself, so 'it''s' stays one
                    // token; brackets have no such escape. An unclosed quote runs to the end of
                    // the text.
                    if (close != u']' && i + 1 < n && sql[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            tokens.push_back({c == u'\'' ? Token::Literal : Token::Quoted, sql.mid(start, i - start), start, i, depth});
            continue;
        }
        // Tested before words, because Is_Word_Char takes digits too; 1.5 and 0x1F are one token
        // each.
        if (c.isDigit()) {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'.'))
                ++i;
            tokens.push_back({Token::Number, sql.mid(start, i - start), start, i, depth});
            continue;
        }
        if (Is_Word_Char(c)) {
            while (i < n && Is_Word_Char(sql[i]))
                ++i;
            tokens.push_back({Token::Word, sql.mid(start, i - start), start, i, depth});
            continue;
        }
        ++i;
        // Lowered before the push here and raised after it below, so both brackets carry the outer
        // depth: in "f(a)" the a has depth 1 and the rest 0.
        if (c == u')')
            --depth;
        tokens.push_back({Token::Punct, QString(c), start, i, depth});
        if (c == u'(')
            ++depth;
    }
    return tokens;
}

// Words that may follow a table name without being its alias: in "FROM t WHERE" the WHERE must not
// be read as one.
bool Is_Clause_Word(const Token& t)
{
    static const char* const words[] = {"WHERE", "ORDER", "LIMIT", "GROUP", "HAVING", "UNION", "INTERSECT",
                                        "EXCEPT", "WINDOW", "JOIN", "LEFT", "RIGHT", "FULL", "INNER",
                                        "CROSS", "NATURAL", "OUTER", "ON", "USING", "INDEXED", "NOT"};
    for (const char* w : words)
        if (t.Is(w))
            return true;
    return false;
}

bool Is_Aggregate_Word(const Token& t)
{
    static const char* const words[] = {"COUNT", "SUM", "AVG", "MIN", "MAX", "TOTAL", "GROUP_CONCAT"};
    for (const char* w : words)
        if (t.Is(w))
            return true;
    return false;
}

// Looks at the first token alone; a quoted table name such as "values" is a Quoted token and so
// still counts as a name.
bool Is_Query_Text(const std::vector<Token>& tokens)
{
    if (tokens.empty())
        return false;
    static const char* const words[] = {"SELECT", "WITH", "VALUES", "PRAGMA", "EXPLAIN"};
    for (const char* w : words)
        if (tokens.front().Is(w))
            return true;
    return false;
}

// Finds the single table of an editable SELECT and the place for the rowid, the start of its
// FROM; false when the rows cannot be traced back to single table rows.
bool Find_Single_Table(const std::vector<Token>& t, qsizetype& insert_at, QString& table, QString& qualifier)
{
    if (t.empty() || !t[0].Is("SELECT"))
        return false;
    std::size_t i = 1;
    if (i < t.size() && t[i].Is("DISTINCT"))
        return false;
    if (i < t.size() && t[i].Is("ALL"))
        ++i;
    std::size_t from = 0;
    for (std::size_t k = i; k < t.size(); ++k) {
        if (t[k].Depth == 0 && t[k].Is("FROM")) {
            from = k;
            break;
        }
        // Refused at any depth, even inside a subquery of the column list. The bracket must follow
        // at once, so a plain column named count does not stop the plan.
        if (t[k].Is("OVER") || (Is_Aggregate_Word(t[k]) && k + 1 < t.size() && t[k + 1].Is_Punct('(')))
            return false;
    }
    // Position 0 is SELECT, so 0 means that no outer FROM was found; from == i means that no
    // columns were asked for.
    if (from == 0 || from == i || from + 1 >= t.size())
        return false;
    insert_at = t[from].Start;
    std::size_t k = from + 1;
    const Token& name = t[k];
    if (name.Kind != Token::Word && name.Kind != Token::Quoted)
        return false;
    if (name.Kind == Token::Word && Is_Clause_Word(name))
        return false;
    // The table name is unquoted for the caller, while the qualifier keeps its quotes because it
    // goes back into SQL text.
    table = Unquote_Name(name.Text);
    qualifier = name.Text;
    ++k;
    if (k < t.size() && t[k].Is("AS"))
        ++k;
    if (k < t.size() && (t[k].Kind == Token::Quoted || (t[k].Kind == Token::Word && !Is_Clause_Word(t[k])))) {
        qualifier = t[k].Text;
        ++k;
    }
    // A comma, a dot, a join or a bracket after the table ends here, since the rows would not
    // surely come from one plain table.
    if (k < t.size() && !(t[k].Is("WHERE") || t[k].Is("ORDER") || t[k].Is("LIMIT")))
        return false;
    for (; k < t.size(); ++k) {
        // Grouping inside a subquery of the WHERE does not affect the outer rows.
        if (t[k].Depth != 0)
            continue;
        if (t[k].Is("GROUP") || t[k].Is("HAVING") || t[k].Is("UNION") || t[k].Is("INTERSECT") ||
            t[k].Is("EXCEPT") || t[k].Is("WINDOW"))
            return false;
    }
    return true;
}

Source_Plan Make_Plan(const QString& source)
{
    Source_Plan plan;
    QString text = source.trimmed();
    while (text.endsWith(u';'))
        text.chop(1);
    std::vector<Token> tokens = Tokenize(text);
    if (!Is_Query_Text(tokens)) {
        plan.Table = Unquote_Name(text);
        const QString quoted = Quote_Ident(plan.Table);
        plan.Plain_Sql = QStringLiteral("SELECT * FROM ") + quoted;
        plan.Sql = QStringLiteral("SELECT *, ") + quoted + QStringLiteral(".rowid FROM ") + quoted;
        plan.Editable = true;
        plan.Whole_Table = true;
        return plan;
    }
    plan.Plain_Sql = text;
    qsizetype insert_at = 0;
    QString qualifier;
    if (Find_Single_Table(tokens, insert_at, plan.Table, qualifier)) {
        plan.Editable = true;
        // "SELECT a FROM t x ORDER BY 1" becomes "SELECT a , x.rowid FROM t x ORDER BY 1". The
        // alias must be used when there is one, as SQLite then no longer knows the table by its
        // own name.
        plan.Sql = text.left(insert_at) + QStringLiteral(", ") + qualifier + QStringLiteral(".rowid ") + text.mid(insert_at);
        // Four tokens are SELECT, *, FROM and the name; an alias or a WHERE would add more.
        plan.Whole_Table = tokens.size() == 4 && tokens[1].Is_Punct('*') && tokens[2].Is("FROM");
    } else {
        // Find_Single_Table may have set the name before it refused a later part.
        plan.Table.clear();
        plan.Sql = text;
    }
    return plan;
}

}

Source_Plan Plan_Source(const QString& source)
{
    // The plan depends on the text alone; a command opens the same few texts again and again
    // (a price looked up line after line).
    constexpr qsizetype Plans_Kept = 64;
    static QHash<QString, Source_Plan> plans;
    const auto found = plans.constFind(source);
    if (found != plans.constEnd())
        return found.value();
    // The 65th different text empties the store, which bounds its size; callers get copies, so no
    // plan they hold is lost.
    if (plans.size() >= Plans_Kept)
        plans.clear();
    return plans.insert(source, Make_Plan(source)).value();
}

}
