/*
 * Rewrites spreadsheet packages part by part and packs them again only when a rewrite is called
 * for. Each rewrite is a SAX handler built on clsSplice: Parse drives it over a part's bytes, it
 * replaces the tags it wants different, and Result gives the new part, which Change stores and
 * flags. For a workbook the order matters: relationship targets and strict names are put right
 * across the parts first, then the workbook is found through the package's relationships, and only
 * then do its sheets' inline strings move into the shared strings. An .ods package needs just one
 * pass over its content part.
 */
#include "recipes/sheets/zip_package.h"
#include "recipes/sheets/xml_splice.h"
#include "recipes/sheets/zip_parts.h"


#include <QDir>
#include <QList>
#include <QSet>
#include <QString>

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The package's parts and the splice of their tags.
using namespace Sheets;

namespace {

// Strict names made transitional wherever a tag carries one.
class clsStrict_Names : public clsSplice
{
public:
    using clsSplice::clsSplice;
    void start_element(const orcus::sax::parser_element& e)
    {
        // A tag without a strict name is not replaced, so its bytes stay exactly as they were.
        if (Has_Strict_Names())
            Replace(e.begin_pos, e.end_pos, Start_Tag(Qualified(e.ns, e.name), Attributes(true), Closed(e)));
        // Cleared after every start tag, rewritten or not; otherwise the attributes gathered for
        // this tag would still be there at the next one.
        m_Attributes.clear();
    }
    void end_element(const orcus::sax::parser_element&) {}
};

struct Relation
{
    QString Id, Type, Target;
    bool External = false;
};

// Reads only: it collects the relationships in the order they stand in the part and replaces
// nothing.
class clsRelations : public clsSplice
{
public:
    using clsSplice::clsSplice;
    void start_element(const orcus::sax::parser_element& e)
    {
        if (e.name == "Relationship") {
            const auto text = [&](std::string_view name) {
                const std::string_view value = Value(name).value_or(std::string_view());
                return QString::fromUtf8(value.data(), qsizetype(value.size()));
            };
            // A missing attribute reads as an empty string, so a relationship without TargetMode
            // counts as internal.
            Relations.append({text("Id"), text("Type"), text("Target"),
                              text("TargetMode").compare(QLatin1String("External"), Qt::CaseInsensitive) == 0});
        }
        m_Attributes.clear();
    }
    void end_element(const orcus::sax::parser_element&) {}
    QList<Relation> Relations;
};

QList<Relation> Relations_Of(const QByteArray& xml)
{
    clsRelations relations(xml);
    Parse(xml, relations);
    return relations.Relations;
}

// The folder ("xl/", "" for the package's own relationships) of the part whose relationships
// a ".rels" part holds.
QString Source_Folder(const QString& rels_name)
{
    // For "xl/_rels/workbook.xml.rels" the index is 3, which gives "xl/"; for "_rels/.rels" it is
    // 0, which gives the empty folder. A name without "_rels/" gives the empty folder too.
    const qsizetype rels = rels_name.lastIndexOf(QStringLiteral("_rels/"));
    return rels < 0 ? QString() : rels_name.left(rels);
}

// Gives the name Find looks for. Parts are named without a leading slash, so "/xl/styles.xml"
// becomes "xl/styles.xml", while "../docProps/app.xml" seen from "xl/" is cleaned to
// "docProps/app.xml".
QString Part_Path(const QString& folder, const QString& target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QDir::cleanPath(folder + target);
}

// Relationships whose absolute targets become relative to their source's folder.
class clsRelative_Targets : public clsSplice
{
public:
    clsRelative_Targets(const QByteArray& xml, bool strict, const QString& folder)
        : clsSplice(xml), m_Strict(strict), m_Folder(folder.toStdString())
    {
    }
    void start_element(const orcus::sax::parser_element& e)
    {
        const std::string_view mode = Value("TargetMode").value_or(std::string_view());
        // The length is tested first, because exactly eight characters of the view are then
        // compared. An external target lies outside the package and keeps its leading slash.
        const bool external = mode.size() == 8 && QLatin1String(mode.data(), 8).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0;
        const std::string_view target = Value("Target").value_or(std::string_view());
        const bool absolute = e.name == "Relationship" && !external && !target.empty() && target.front() == '/';
        // Both corrections go into a single replacement, because they concern the same bytes of
        // the tag.
        if (absolute || (m_Strict && Has_Strict_Names())) {
            auto attributes = Attributes(m_Strict);
            if (absolute)
                for (auto& [name, value] : attributes)
                    if (name == "Target")
                        value = Relative(value.substr(1));
            Replace(e.begin_pos, e.end_pos, Start_Tag(Qualified(e.ns, e.name), attributes, Closed(e)));
        }
        m_Attributes.clear();
    }
    void end_element(const orcus::sax::parser_element&) {}

private:
    // Takes the path without its leading slash. From "xl/", "xl/worksheets/sheet1.xml" becomes
    // "worksheets/sheet1.xml". From "xl/worksheets/", "xl/drawings/drawing1.xml" does not start
    // with the folder, so its two slashes give "../../xl/drawings/drawing1.xml". An empty folder
    // matches every path and leaves it unchanged.
    std::string Relative(const std::string& path) const
    {
        if (path.compare(0, m_Folder.size(), m_Folder) == 0)
            return path.substr(m_Folder.size());
        std::string up;
        for (std::size_t n = std::size_t(std::count(m_Folder.begin(), m_Folder.end(), '/')); n > 0; --n)
            up += "../";
        return up + path;
    }
    bool m_Strict;
    std::string m_Folder;
};

// A sheet whose inline strings become shared strings numbered from `first` on.
class clsInline_Strings : public clsSplice
{
public:
    clsInline_Strings(const QByteArray& xml, qsizetype first) : clsSplice(xml), m_First(first) {}
    // Follows three nested states: inside an inlineStr cell, inside its "is" element, and inside a
    // "t" element of that. A rich text is split over several "t" elements, which are joined into
    // one plain string; those within "rPh" are phonetic hints and are skipped, or they would be
    // read as part of the text.
    void start_element(const orcus::sax::parser_element& e)
    {
        if (m_String_Begin >= 0) {
            if (e.name == "rPh")
                ++m_Phonetic;
            else if (e.name == "t" && m_Phonetic == 0)
                m_In_Text = !Closed(e);
        } else if (m_Inline_Cell && e.name == "is") {
            // Kept until the end tag, so that the whole element can be replaced at once.
            m_String_Begin = e.begin_pos;
            m_Text.clear();
        } else if (e.name == "c" && Value("t") == std::string_view("inlineStr")) {
            // Only the type's value changes; the tag is written anew when the value was given
            // with character references and so stands nowhere in the part as it is read.
            if (const std::ptrdiff_t at = Plain_Value_At("t"); at >= 0) {
                Replace(at, at + std::ptrdiff_t(std::string_view("inlineStr").size()), "s");
            } else {
                auto attributes = Attributes(false);
                for (auto& [name, value] : attributes)
                    if (name == "t")
                        value = "s";
                Replace(e.begin_pos, e.end_pos, Start_Tag(Qualified(e.ns, e.name), attributes, Closed(e)));
            }
            m_Inline_Cell = !Closed(e);
            // The cell's namespace prefix is remembered for the "v" element written later: in a
            // sheet that uses "x:c" it has to be "x:v".
            m_Prefix = e.ns.empty() ? std::string() : std::string(e.ns) + ':';
        }
        m_Attributes.clear();
    }
    void end_element(const orcus::sax::parser_element& e)
    {
        if (m_String_Begin >= 0) {
            if (e.name == "is") {
                // A text met before is shared by its first index: a dish's name stands on each
                // of its lines.
                const auto [known, added] = m_Index.try_emplace(m_Text, m_First + qsizetype(Strings.size()));
                // Only a new text is stored. With m_First at 10, the texts "Soup", "Tea", "Soup"
                // get the indexes 10, 11 and 10, and Strings holds two entries.
                if (added)
                    Strings.push_back(m_Text);
                // Room for any 64-bit number with its sign. std::to_chars writes no terminating
                // zero, so the digits are appended up to the end pointer it returns.
                char number[24];
                const auto written = std::to_chars(number, number + sizeof number, known->second).ptr;
                m_Value.assign(1, '<').append(m_Prefix).append("v>").append(number, written);
                m_Value.append("</").append(m_Prefix).append("v>");
                Replace(m_String_Begin, e.end_pos, m_Value);
                m_Text.clear();
                m_String_Begin = -1;
            } else if (e.name == "rPh") {
                --m_Phonetic;
            } else if (e.name == "t") {
                m_In_Text = false;
            }
        } else if (e.name == "c") {
            m_Inline_Cell = false;
        }
    }
    // Appends rather than assigns, so the pieces of a text split over several elements add up.
    void characters(std::string_view text, bool)
    {
        if (m_In_Text)
            m_Text += text;
    }
    // New texts in index order: entry i has the shared index m_First + i, so the caller must
    // append them to the shared strings in this very order.
    std::vector<std::string> Strings;

private:
    qsizetype m_First;
    // Belongs to one sheet's handler, so a text standing on two sheets is stored once for each of
    // them.
    std::unordered_map<std::string, qsizetype> m_Index;
    std::string m_Text, m_Prefix, m_Value;
    // Begin of the open "is" element, or -1 outside one.
    std::ptrdiff_t m_String_Begin = -1;
    bool m_Inline_Cell = false, m_In_Text = false;
    int m_Phonetic = 0;
};

// A part whose root gets more child elements at its end, and loses the attributes named.
class clsAppend : public clsSplice
{
public:
    // The callback gets the root's prefix and the untyped data pointer. The data must be of the
    // type the callback casts it to, and must outlive the parse.
    clsAppend(const QByteArray& xml, std::vector<std::string> dropped, std::string (*append)(const std::string&, const void*),
              const void* data)
        : clsSplice(xml), m_Dropped(std::move(dropped)), m_Append(append), m_Data(data)
    {
    }
    void start_element(const orcus::sax::parser_element& e)
    {
        // Only the root is met at depth 0. Its prefix, such as "x:", is passed on so that the
        // added children belong to the root's namespace.
        if (m_Depth++ == 0) {
            m_Prefix = e.ns.empty() ? std::string() : std::string(e.ns) + ':';
            auto attributes = Attributes(false);
            const auto kept_end = std::remove_if(attributes.begin(), attributes.end(), [&](const auto& a) {
                return std::find(m_Dropped.begin(), m_Dropped.end(), a.first) != m_Dropped.end();
            });
            // The root's tag is written anew only when an attribute goes or when it is
            // self-closed; otherwise its bytes stay.
            if (kept_end != attributes.end() || Closed(e)) {
                attributes.erase(kept_end, attributes.end());
                const std::string name = Qualified(e.ns, e.name);
                // An empty root gets its content and its end tag here.
                Replace(e.begin_pos, e.end_pos,
                        Closed(e) ? Start_Tag(name, attributes, false) + m_Append(m_Prefix, m_Data) + "</" + name + '>'
                                  : Start_Tag(name, attributes, false));
                m_Root_Closed = Closed(e);
            }
        }
        m_Attributes.clear();
    }
    void end_element(const orcus::sax::parser_element& e)
    {
        // An empty range, so the children are inserted just before the root's end tag. A
        // self-closed root already got them in start_element and must not get them twice.
        if (--m_Depth == 0 && !m_Root_Closed)
            Replace(e.begin_pos, e.begin_pos, m_Append(m_Prefix, m_Data));
    }

private:
    std::vector<std::string> m_Dropped;
    std::string (*m_Append)(const std::string&, const void*);
    const void* m_Data;
    std::string m_Prefix;
    int m_Depth = 0;
    bool m_Root_Closed = false;
};

// A content part whose covered cells become empty cells of the same span.
class clsCovered_Cells : public clsSplice
{
public:
    using clsSplice::clsSplice;
    void start_element(const orcus::sax::parser_element& e)
    {
        if (e.name == "covered-table-cell") {
            const std::string name = Qualified(e.ns, "table-cell");
            Replace(e.begin_pos, e.end_pos, Start_Tag(name, Attributes(false), Closed(e)));
            // A self-closed cell has no end tag of its own to rename, so m_Open stays false for
            // it.
            m_Open = !Closed(e);
        }
        m_Attributes.clear();
    }
    void end_element(const orcus::sax::parser_element& e)
    {
        if (m_Open && e.name == "covered-table-cell") {
            Replace(e.begin_pos, e.end_pos, "</" + Qualified(e.ns, "table-cell") + '>');
            m_Open = false;
        }
    }

private:
    bool m_Open = false;
};

// Counts the "si" elements themselves instead of relying on the root's count attributes, which are
// optional in the format.
class clsCount_Strings : public clsSplice
{
public:
    using clsSplice::clsSplice;
    void start_element(const orcus::sax::parser_element& e)
    {
        if (e.name == "si")
            ++Count;
        m_Attributes.clear();
    }
    void end_element(const orcus::sax::parser_element&) {}
    qsizetype Count = 0;
};

// Runs one handler over a whole part. The part comes first in the handler's constructor, followed
// by the arguments given here.
template <class Handler, class... Arguments>
QByteArray Changed(const QByteArray& xml, Arguments&&... arguments)
{
    Handler handler(xml, std::forward<Arguments>(arguments)...);
    Parse(xml, handler);
    return handler.Result();
}

// A callback for clsAppend whose data is a vector of strings; it is also called directly, with an
// empty prefix, for a new part. The texts are escaped because they were collected as characters,
// and xml:space keeps their leading and trailing blanks.
std::string Shared_Strings(const std::string& prefix, const void* data)
{
    std::string out;
    for (const std::string& text : *static_cast<const std::vector<std::string>*>(data)) {
        out.append(1, '<').append(prefix).append("si><").append(prefix).append("t xml:space=\"preserve\">");
        Escape(out, text, false);
        out.append("</").append(prefix).append("t></").append(prefix).append("si>");
    }
    return out;
}

struct Added_Element
{
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Attributes;
};

// A callback for clsAppend whose data is an Added_Element, written as one self-closed tag.
std::string Element(const std::string& prefix, const void* data)
{
    const auto* element = static_cast<const Added_Element*>(data);
    return Start_Tag(prefix + element->Name, element->Attributes, true);
}

void Change(Part& part, const QByteArray& data)
{
    // Compares the buffer's address and size, not its contents: a result that still shares the
    // part's buffer means nothing was replaced. constData is needed here, as data() could detach
    // the buffer and change the address.
    if (data.constData() == part.Data.constData() && data.size() == part.Data.size())
        return;
    part.Data = data;
    part.Changed = true;
}

// Moves the inline strings of the workbook's sheets into its shared strings.
void Share_Inline_Strings(std::vector<Part>& parts, const QString& workbook)
{
    // For "xl/workbook.xml" the folder is "xl/" and the relationships are in
    // "xl/_rels/workbook.xml.rels". A workbook at the top level has no slash, so -1 + 1 = 0 gives
    // the empty folder.
    const QString folder = workbook.left(workbook.lastIndexOf(u'/') + 1);
    const QString rels_name = folder + QStringLiteral("_rels/") + workbook.mid(folder.size()) + QStringLiteral(".rels");
    Part* rels = Find(parts, rels_name);
    if (!rels)
        return;
    QStringList sheets;
    QString shared;
    QSet<QString> ids;
    for (const Relation& relation : Relations_Of(rels->Data)) {
        // External relationships count as well, since a new id has to differ from all of them.
        ids.insert(relation.Id);
        if (relation.External)
            continue;
        if (relation.Type.endsWith(QLatin1String("/worksheet")))
            sheets << Part_Path(folder, relation.Target);
        else if (relation.Type.endsWith(QLatin1String("/sharedStrings")))
            shared = Part_Path(folder, relation.Target);
    }
    Part* shared_part = shared.isEmpty() ? nullptr : Find(parts, shared);
    // Stays -1 until a sheet with inline strings turns up, so the shared strings are not parsed
    // for nothing.
    qsizetype first = -1;
    std::vector<std::string> strings;
    for (const QString& sheet : sheets) {
        Part* part = Find(parts, sheet);
        if (!part || !part->Data.contains("inlineStr"))
            continue;
        if (first < 0) {
            first = 0;
            if (shared_part) {
                clsCount_Strings count(shared_part->Data);
                Parse(shared_part->Data, count);
                first = count.Count;
            }
        }
        // Numbering goes on from sheet to sheet: with 120 strings in the shared part and 30 added
        // by the first sheet, the second starts at 150.
        clsInline_Strings copy(part->Data, first + qsizetype(strings.size()));
        Parse(part->Data, copy);
        Change(*part, copy.Result());
        for (std::string& text : copy.Strings)
            strings.push_back(std::move(text));
    }
    if (strings.empty())
        return;
    if (shared_part) {
        // The counts are dropped because the added strings would make them wrong.
        Change(*shared_part, Changed<clsAppend>(shared_part->Data, std::vector<std::string>{"count", "uniqueCount"},
                                                &Shared_Strings, &strings));
        return;
    }
    // A workbook without shared strings gets the part, its relationship and its content type.
    const QString name = folder + QStringLiteral("sharedStrings.xml");
    std::string sst = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst xmlns=\"";
    sst += Transitional_Sheet;
    sst += "\">" + Shared_Strings(std::string(), &strings) + "</sst>";
    QString id = QStringLiteral("rIdShared");
    // Lengthens the id until it is free: "rIdShared", "rIdShared1", "rIdShared11" and so on.
    while (ids.contains(id))
        id += u'1';
    // The target is relative to the workbook's folder, because the pass over absolute targets has
    // already run by now.
    const Added_Element relation{"Relationship",
                                 {{"Id", id.toStdString()},
                                  {"Type", std::string(Transitional_Relations) + "/sharedStrings"},
                                  {"Target", "sharedStrings.xml"}}};
    Change(*rels, Changed<clsAppend>(rels->Data, std::vector<std::string>{}, &Element, &relation));
    if (Part* types = Find(parts, QStringLiteral("[Content_Types].xml"))) {
        const Added_Element type{
            "Override",
            {{"PartName", '/' + name.toStdString()},
             {"ContentType", "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"}}};
        Change(*types, Changed<clsAppend>(types->Data, std::vector<std::string>{}, &Element, &type));
    }
    // Added last: push_back may move the vector's elements, after which rels and other pointers
    // from Find would dangle.
    parts.push_back({name, QByteArray::fromStdString(sst), true});
}

}

QByteArray Readable_Xlsx(const QByteArray& bytes)
{
    std::vector<Part> parts = Unpack(bytes);
    Part* package_rels = Find(parts, QStringLiteral("_rels/.rels"));
    if (!package_rels)
        return bytes;
    // The package's own relationships decide for all parts whether strict names are looked for.
    const bool strict = package_rels->Data.contains("purl.oclc.org/ooxml");
    for (Part& part : parts) {
        const bool relations = part.Name.endsWith(QLatin1String(".rels"));
        if (relations && (strict || part.Data.contains("Target=\"/") || part.Data.contains("Target='/")))
            Change(part, Changed<clsRelative_Targets>(part.Data, strict, Source_Folder(part.Name)));
        else if (strict && part.Name.endsWith(QLatin1String(".xml")))
            Change(part, Changed<clsStrict_Names>(part.Data));
    }
    QString workbook;
    // Read after the loop, so the relationships are seen as already rewritten. Should several
    // match, the last one counts.
    for (const Relation& relation : Relations_Of(package_rels->Data))
        if (!relation.External && relation.Type.endsWith(QLatin1String("/officeDocument")))
            workbook = Part_Path(QString(), relation.Target);
    if (!workbook.isEmpty())
        Share_Inline_Strings(parts, workbook);
    for (const Part& part : parts)
        if (part.Changed)
            return Pack(parts);
    return bytes;
}

QByteArray Readable_Ods(const QByteArray& bytes)
{
    std::vector<Part> parts = Unpack(bytes);
    Part* content = Find(parts, QStringLiteral("content.xml"));
    if (!content || !content->Data.contains("covered-table-cell"))
        return bytes;
    // Renames the tags and leaves what stands between them.
    Change(*content, Changed<clsCovered_Cells>(content->Data));
    return Pack(parts);
}
