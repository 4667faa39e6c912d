#pragma once

// Parts of a package changed where they need it, the rest of their bytes kept as written:
// liborcus's own SAX parser reads a part and tells where each tag stands; the tags to change
// are written anew (their attributes escaped again) and everything between them is copied.
// The rewrites of zip_package.h are handlers built on clsSplice.

#include <orcus/sax_parser.hpp>

#include <QByteArray>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Sheets {

inline constexpr std::string_view Transitional_Relations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view Transitional_Sheet = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// The strict names and the transitional ones liborcus knows, by their beginnings.
inline constexpr std::pair<std::string_view, std::string_view> Strict_Names[] = {
    {"http://purl.oclc.org/ooxml/spreadsheetml/main", Transitional_Sheet},
    {"http://purl.oclc.org/ooxml/officeDocument/relationships", Transitional_Relations},
    {"http://purl.oclc.org/ooxml/drawingml/main", "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {"http://purl.oclc.org/ooxml/officeDocument/sharedTypes",
     "http://schemas.openxmlformats.org/officeDocument/2006/sharedTypes"},
};

struct Attribute
{
    std::string_view Prefix, Name;
    std::string_view Source;  // the value in the part, when it holds no character reference
    std::string Decoded;      // the value otherwise
    bool Transient = false;

    std::string_view Value() const { return Transient ? std::string_view(Decoded) : Source; }
};

inline std::string Qualified(std::string_view prefix, std::string_view name)
{
    return prefix.empty() ? std::string(name) : std::string(prefix) + ':' + std::string(name);
}

inline void Escape(std::string& out, std::string_view text, bool attribute)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (attribute) {
                out += "&quot;";
                break;
            }
            [[fallthrough]];
        default: out += c;
        }
    }
}

// A start tag written anew; `closed` for an element without content ("<x/>").
inline std::string Start_Tag(const std::string& name, const std::vector<std::pair<std::string, std::string>>& attributes,
                      bool closed)
{
    std::string tag = '<' + name;
    for (const auto& [attribute, value] : attributes) {
        tag += ' ' + attribute + "=\"";
        Escape(tag, value, true);
        tag += '"';
    }
    tag += closed ? "/>" : ">";
    return tag;
}

inline std::string Mapped(std::string_view value, bool strict)
{
    if (strict)
        for (const auto& [from, to] : Strict_Names)
            if (value.substr(0, from.size()) == from)
                return std::string(to) + std::string(value.substr(from.size()));
    return std::string(value);
}

// The common part of every handler: the attributes of the element being opened, and the
// changes made, in the order of the part.
class clsSplice
{
public:
    explicit clsSplice(const QByteArray& xml) : m_Xml(xml) {}

    void doctype(const orcus::sax::doctype_declaration&) {}
    void start_declaration(std::string_view) { m_Declaration = true; }
    void end_declaration(std::string_view)
    {
        m_Declaration = false;
        m_Attributes.clear();
    }
    void characters(std::string_view, bool) {}
    void attribute(const orcus::sax::parser_attribute& a)
    {
        if (m_Declaration)
            return;
        Attribute attribute{a.ns, a.name, a.value, {}, a.transient};
        if (a.transient)
            attribute.Decoded = std::string(a.value);
        m_Attributes.push_back(std::move(attribute));
    }

    // The part with the changes made; the part itself when there are none.
    QByteArray Result() const
    {
        if (m_Changes.empty())
            return m_Xml;
        QByteArray out;
        out.reserve(m_Xml.size() + qsizetype(m_Texts.size()));
        std::ptrdiff_t copied = 0;
        for (const auto& [begin, end, text_begin, text_size] : m_Changes) {
            out.append(m_Xml.constData() + copied, qsizetype(begin - copied));
            out.append(m_Texts.data() + text_begin, qsizetype(text_size));
            copied = end;
        }
        out.append(m_Xml.constData() + copied, qsizetype(m_Xml.size() - copied));
        return out;
    }

protected:
    // The new texts stand one after another in m_Texts: a sheet has a change in each of its
    // text cells, too many for a string each.
    struct Change
    {
        std::ptrdiff_t Begin, End;
        std::size_t Text_Begin, Text_Size;
    };

    bool Closed(const orcus::sax::parser_element& element) const
    {
        return element.end_pos >= 2 && m_Xml[qsizetype(element.end_pos - 2)] == '/';
    }
    std::optional<std::string_view> Value(std::string_view name) const
    {
        for (const Attribute& a : m_Attributes)
            if (a.Prefix.empty() && a.Name == name)
                return a.Value();
        return std::nullopt;
    }
    // Where the value of the attribute stands in the part; -1 when it was decoded elsewhere.
    std::ptrdiff_t Plain_Value_At(std::string_view name) const
    {
        for (const Attribute& a : m_Attributes)
            if (a.Prefix.empty() && a.Name == name && !a.Transient)
                return a.Source.data() - m_Xml.constData();
        return -1;
    }
    // The element's attributes, the strict names made transitional.
    std::vector<std::pair<std::string, std::string>> Attributes(bool strict) const
    {
        std::vector<std::pair<std::string, std::string>> attributes;
        for (const Attribute& a : m_Attributes)
            attributes.emplace_back(Qualified(a.Prefix, a.Name), Mapped(a.Value(), strict));
        return attributes;
    }
    bool Has_Strict_Names() const
    {
        for (const Attribute& a : m_Attributes)
            for (const auto& [strict, transitional] : Strict_Names)
                if (a.Value().substr(0, strict.size()) == strict)
                    return true;
        return false;
    }
    void Replace(std::ptrdiff_t begin, std::ptrdiff_t end, std::string_view text)
    {
        m_Changes.push_back({begin, end, m_Texts.size(), text.size()});
        m_Texts += text;
    }

    const QByteArray& m_Xml;
    std::vector<Attribute> m_Attributes;

private:
    std::vector<Change> m_Changes;
    std::string m_Texts;
    bool m_Declaration = false;
};

template <class Handler>
void Parse(const QByteArray& xml, Handler& handler)
{
    orcus::sax_parser<Handler> parser(xml.constData(), std::size_t(xml.size()), handler);
    parser.parse();
}

}
