#include "recipes/sheets/zip_package.h"

#include <zip.h>

#include <QDir>
#include <QList>
#include <QSet>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString Transitional_Relations = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString Transitional_Sheet = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
// The strict names and the transitional ones liborcus knows, by their beginnings.
const std::pair<QString, QString> Strict_Names[] = {
    {QStringLiteral("http://purl.oclc.org/ooxml/spreadsheetml/main"), Transitional_Sheet},
    {QStringLiteral("http://purl.oclc.org/ooxml/officeDocument/relationships"), Transitional_Relations},
    {QStringLiteral("http://purl.oclc.org/ooxml/drawingml/main"),
     QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main")},
    {QStringLiteral("http://purl.oclc.org/ooxml/officeDocument/sharedTypes"),
     QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/sharedTypes")},
};

[[noreturn]] void Fail(const std::string& reason) { throw std::runtime_error(reason); }

struct Part
{
    QString Name;
    QByteArray Data;
    bool Changed = false;
};

// ---- The package

class clsZip
{
public:
    explicit clsZip(zip_t* zip) : m_Zip(zip) {}
    ~clsZip()
    {
        if (m_Zip)
            zip_discard(m_Zip);
    }
    clsZip(const clsZip&) = delete;
    clsZip& operator=(const clsZip&) = delete;
    zip_t* Get() const { return m_Zip; }
    zip_t* Release() { return std::exchange(m_Zip, nullptr); }

private:
    zip_t* m_Zip;
};

std::string Zip_Reason(zip_error_t* error)
{
    const std::string reason = zip_error_strerror(error);
    zip_error_fini(error);
    return reason;
}

std::vector<Part> Unpack(const QByteArray& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source)
        Fail(Zip_Reason(&error));
    clsZip zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip.Get()) {
        zip_source_free(source);
        Fail(Zip_Reason(&error));
    }
    zip_error_fini(&error);
    std::vector<Part> parts;
    const zip_int64_t count = zip_get_num_entries(zip.Get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip.Get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
            || !(stat.valid & ZIP_STAT_NAME))
            Fail(zip_strerror(zip.Get()));
        // A part larger than a sheet of the program's size could be is not taken for one.
        if (stat.size > zip_uint64_t(512) * 1024 * 1024)
            Fail("part too large");
        zip_file_t* file = zip_fopen_index(zip.Get(), zip_uint64_t(i), 0);
        if (!file)
            Fail(zip_strerror(zip.Get()));
        Part part;
        part.Name = QString::fromUtf8(stat.name);
        part.Data.resize(qsizetype(stat.size));
        const zip_int64_t read = zip_fread(file, part.Data.data(), stat.size);
        zip_fclose(file);
        if (read < 0 || zip_uint64_t(read) != stat.size)
            Fail(zip_strerror(zip.Get()));
        parts.push_back(std::move(part));
    }
    return parts;
}

QByteArray Pack(const std::vector<Part>& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!out)
        Fail(Zip_Reason(&error));
    clsZip zip(zip_open_from_source(out, ZIP_TRUNCATE, &error));
    if (!zip.Get()) {
        zip_source_free(out);
        Fail(Zip_Reason(&error));
    }
    zip_error_fini(&error);
    zip_source_keep(out);
    for (const Part& part : parts) {
        zip_source_t* data = zip_source_buffer(zip.Get(), part.Data.constData(), zip_uint64_t(part.Data.size()), 0);
        const zip_int64_t index = data ? zip_file_add(zip.Get(), part.Name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8)
                                       : -1;
        if (index < 0) {
            if (data)
                zip_source_free(data);
            zip_source_free(out);
            Fail(zip_strerror(zip.Get()));
        }
        // Stored, not deflated: the package is read once, at once.
        zip_set_file_compression(zip.Get(), zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(zip.Get()) != 0) {
        const std::string reason = zip_strerror(zip.Get());
        zip_source_free(out);
        Fail(reason);
    }
    zip.Release();
    QByteArray packed;
    zip_stat_t stat;
    if (zip_source_open(out) == 0) {
        if (zip_source_stat(out, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
            packed.resize(qsizetype(stat.size));
            if (zip_source_read(out, packed.data(), stat.size) != zip_int64_t(stat.size))
                packed.clear();
        }
        zip_source_close(out);
    }
    zip_source_free(out);
    if (packed.isEmpty())
        Fail("package not written");
    return packed;
}

Part* Find(std::vector<Part>& parts, const QString& name)
{
    for (Part& part : parts)
        if (part.Name == name)
            return &part;
    return nullptr;
}

QString Local_Name(QStringView qualified)
{
    const qsizetype colon = qualified.indexOf(u':');
    return (colon < 0 ? qualified : qualified.mid(colon + 1)).toString();
}

QString Prefix_Of(QStringView qualified)
{
    const qsizetype colon = qualified.indexOf(u':');
    return colon < 0 ? QString() : qualified.left(colon + 1).toString();
}

// ---- Parts copied token by token, the namespaces left as written

class clsXml_Copy
{
public:
    explicit clsXml_Copy(bool strict) : m_Strict(strict) {}
    virtual ~clsXml_Copy() = default;

    QByteArray Run(const QByteArray& xml)
    {
        QXmlStreamReader r(xml);
        r.setNamespaceProcessing(false);
        QByteArray out;
        out.reserve(xml.size() + xml.size() / 8);
        QXmlStreamWriter w(&out);
        while (!r.atEnd()) {
            switch (r.readNext()) {
            case QXmlStreamReader::StartDocument:
                if (r.isStandaloneDocument())
                    w.writeStartDocument(QStringLiteral("1.0"), true);
                else
                    w.writeStartDocument(QStringLiteral("1.0"));
                break;
            case QXmlStreamReader::StartElement: Start(r, w); break;
            case QXmlStreamReader::EndElement: End(r, w); break;
            case QXmlStreamReader::Characters: Text(r, w); break;
            case QXmlStreamReader::EndDocument: w.writeEndDocument(); break;
            default: break;
            }
        }
        if (r.hasError())
            Fail(r.errorString().toStdString());
        return out;
    }

protected:
    virtual void Start(QXmlStreamReader& r, QXmlStreamWriter& w) { Write_Start(r, w, Attributes(r)); }
    virtual void End(QXmlStreamReader&, QXmlStreamWriter& w) { w.writeEndElement(); }
    virtual void Text(QXmlStreamReader& r, QXmlStreamWriter& w)
    {
        if (r.isCDATA())
            w.writeCDATA(r.text().toString());
        else
            w.writeCharacters(r.text().toString());
    }

    // The element's attributes and namespace declarations, the strict names made transitional.
    QList<std::pair<QString, QString>> Attributes(const QXmlStreamReader& r) const
    {
        QList<std::pair<QString, QString>> attributes;
        for (const QXmlStreamAttribute& a : r.attributes())
            attributes.append({a.qualifiedName().toString(), Mapped(a.value().toString())});
        return attributes;
    }
    static void Write_Start(const QXmlStreamReader& r, QXmlStreamWriter& w,
                            const QList<std::pair<QString, QString>>& attributes)
    {
        w.writeStartElement(r.qualifiedName().toString());
        for (const auto& [name, value] : attributes)
            w.writeAttribute(name, value);
    }

    QString Mapped(const QString& value) const
    {
        if (m_Strict)
            for (const auto& [strict, transitional] : Strict_Names)
                if (value.startsWith(strict))
                    return transitional + value.mid(strict.size());
        return value;
    }

private:
    bool m_Strict;
};

struct Relation
{
    QString Id, Type, Target;
    bool External = false;
};

QList<Relation> Relations_Of(const QByteArray& xml)
{
    QList<Relation> relations;
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(false);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && Local_Name(r.qualifiedName()) == u"Relationship") {
            const QXmlStreamAttributes a = r.attributes();
            relations.append({a.value(QStringLiteral("Id")).toString(), a.value(QStringLiteral("Type")).toString(),
                              a.value(QStringLiteral("Target")).toString(),
                              a.value(QStringLiteral("TargetMode")).compare(QLatin1String("External"), Qt::CaseInsensitive) == 0});
        }
    }
    if (r.hasError())
        Fail(r.errorString().toStdString());
    return relations;
}

// The folder ("xl/", "" for the package's own relationships) of the part whose relationships
// a ".rels" part holds.
QString Source_Folder(const QString& rels_name)
{
    const qsizetype rels = rels_name.lastIndexOf(QStringLiteral("_rels/"));
    return rels < 0 ? QString() : rels_name.left(rels);
}

QString Part_Path(const QString& folder, const QString& target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QDir::cleanPath(folder + target);
}

// Relationships whose absolute targets become relative to their source's folder.
class clsRelative_Targets : public clsXml_Copy
{
public:
    clsRelative_Targets(bool strict, const QString& folder) : clsXml_Copy(strict), m_Folder(folder) {}

protected:
    void Start(QXmlStreamReader& r, QXmlStreamWriter& w) override
    {
        auto attributes = Attributes(r);
        if (Local_Name(r.qualifiedName()) == u"Relationship"
            && r.attributes().value(QStringLiteral("TargetMode")).compare(QLatin1String("External"), Qt::CaseInsensitive) != 0)
            for (auto& [name, value] : attributes)
                if (name == u"Target" && value.startsWith(u'/'))
                    value = Relative(value.mid(1));
        Write_Start(r, w, attributes);
    }

private:
    QString Relative(const QString& path) const
    {
        if (path.startsWith(m_Folder))
            return path.mid(m_Folder.size());
        return QStringLiteral("../").repeated(m_Folder.count(u'/')) + path;
    }
    QString m_Folder;
};

// A sheet whose inline strings become shared strings numbered from `first` on.
class clsInline_Strings : public clsXml_Copy
{
public:
    clsInline_Strings(bool strict, qsizetype first) : clsXml_Copy(strict), m_Next(first) {}
    const QStringList& Strings() const { return m_Strings; }

protected:
    void Start(QXmlStreamReader& r, QXmlStreamWriter& w) override
    {
        const QString name = Local_Name(r.qualifiedName());
        if (m_In_String) {
            if (name == u"rPh")
                ++m_Phonetic;
            else if (name == u"t" && m_Phonetic == 0)
                m_In_Text = true;
            return;
        }
        if (m_Inline_Cell && name == u"is") {
            m_In_String = true;
            m_Text.clear();
            return;
        }
        auto attributes = Attributes(r);
        if (name == u"c" && r.attributes().value(QStringLiteral("t")) == u"inlineStr") {
            for (auto& [attribute, value] : attributes)
                if (attribute == u"t")
                    value = QStringLiteral("s");
            m_Inline_Cell = true;
            m_Prefix = Prefix_Of(r.qualifiedName());
        }
        Write_Start(r, w, attributes);
    }
    void End(QXmlStreamReader& r, QXmlStreamWriter& w) override
    {
        const QString name = Local_Name(r.qualifiedName());
        if (m_In_String) {
            if (name == u"is") {
                m_In_String = false;
                w.writeTextElement(m_Prefix + u'v', QString::number(m_Next++));
                m_Strings << m_Text;
            } else if (name == u"rPh") {
                --m_Phonetic;
            } else if (name == u"t") {
                m_In_Text = false;
            }
            return;
        }
        if (name == u"c")
            m_Inline_Cell = false;
        w.writeEndElement();
    }
    void Text(QXmlStreamReader& r, QXmlStreamWriter& w) override
    {
        if (m_In_String) {
            if (m_In_Text)
                m_Text += r.text();
            return;
        }
        clsXml_Copy::Text(r, w);
    }

private:
    qsizetype m_Next;
    QStringList m_Strings;
    QString m_Text, m_Prefix;
    bool m_Inline_Cell = false, m_In_String = false, m_In_Text = false;
    int m_Phonetic = 0;
};

// A part whose root gets more child elements at its end, and loses the attributes named.
class clsAppend : public clsXml_Copy
{
public:
    using Writer = std::function<void(QXmlStreamWriter& w, const QString& prefix)>;
    clsAppend(bool strict, const QStringList& dropped, Writer append)
        : clsXml_Copy(strict), m_Dropped(dropped), m_Append(std::move(append))
    {
    }

protected:
    void Start(QXmlStreamReader& r, QXmlStreamWriter& w) override
    {
        auto attributes = Attributes(r);
        if (m_Depth++ == 0) {
            m_Prefix = Prefix_Of(r.qualifiedName());
            attributes.removeIf([&](const auto& a) { return m_Dropped.contains(a.first); });
        }
        Write_Start(r, w, attributes);
    }
    void End(QXmlStreamReader&, QXmlStreamWriter& w) override
    {
        if (--m_Depth == 0)
            m_Append(w, m_Prefix);
        w.writeEndElement();
    }

private:
    QStringList m_Dropped;
    Writer m_Append;
    QString m_Prefix;
    int m_Depth = 0;
};

// A content part whose covered cells become empty cells.
class clsCovered_Cells : public clsXml_Copy
{
public:
    clsCovered_Cells() : clsXml_Copy(false) {}

protected:
    void Start(QXmlStreamReader& r, QXmlStreamWriter& w) override
    {
        const QStringView name = r.qualifiedName();
        if (Local_Name(name) != u"covered-table-cell") {
            clsXml_Copy::Start(r, w);
            return;
        }
        w.writeStartElement(Prefix_Of(name) + QStringLiteral("table-cell"));
        for (const auto& [attribute, value] : Attributes(r))
            w.writeAttribute(attribute, value);
    }
};

qsizetype Count_Strings(const QByteArray& xml)
{
    qsizetype count = 0;
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(false);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && Local_Name(r.qualifiedName()) == u"si")
            ++count;
    if (r.hasError())
        Fail(r.errorString().toStdString());
    return count;
}

void Write_Strings(QXmlStreamWriter& w, const QString& prefix, const QStringList& strings)
{
    for (const QString& text : strings) {
        w.writeStartElement(prefix + QStringLiteral("si"));
        w.writeStartElement(prefix + u't');
        w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        w.writeCharacters(text);
        w.writeEndElement();
        w.writeEndElement();
    }
}

void Change(Part& part, const QByteArray& data)
{
    part.Data = data;
    part.Changed = true;
}

// Moves the inline strings of the workbook's sheets into its shared strings.
void Share_Inline_Strings(std::vector<Part>& parts, bool strict, const QString& workbook)
{
    const QString folder = workbook.left(workbook.lastIndexOf(u'/') + 1);
    const QString rels_name = folder + QStringLiteral("_rels/") + workbook.mid(folder.size()) + QStringLiteral(".rels");
    Part* rels = Find(parts, rels_name);
    if (!rels)
        return;
    const QList<Relation> relations = Relations_Of(rels->Data);
    QStringList sheets;
    QString shared;
    QSet<QString> ids;
    for (const Relation& relation : relations) {
        ids.insert(relation.Id);
        if (relation.External)
            continue;
        if (relation.Type.endsWith(QLatin1String("/worksheet")))
            sheets << Part_Path(folder, relation.Target);
        else if (relation.Type.endsWith(QLatin1String("/sharedStrings")))
            shared = Part_Path(folder, relation.Target);
    }
    Part* shared_part = shared.isEmpty() ? nullptr : Find(parts, shared);
    qsizetype first = -1;
    QStringList strings;
    for (const QString& sheet : sheets) {
        Part* part = Find(parts, sheet);
        if (!part || !part->Data.contains("inlineStr"))
            continue;
        if (first < 0)
            first = shared_part ? Count_Strings(shared_part->Data) : 0;
        clsInline_Strings copy(strict, first + strings.size());
        Change(*part, copy.Run(part->Data));
        strings << copy.Strings();
    }
    if (strings.isEmpty())
        return;
    if (shared_part) {
        clsAppend append(strict, {QStringLiteral("count"), QStringLiteral("uniqueCount")},
                         [&](QXmlStreamWriter& w, const QString& prefix) { Write_Strings(w, prefix, strings); });
        Change(*shared_part, append.Run(shared_part->Data));
        return;
    }
    // A workbook without shared strings gets the part, its relationship and its content type.
    const QString name = folder + QStringLiteral("sharedStrings.xml");
    Part created{name, {}, true};
    QXmlStreamWriter w(&created.Data);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("sst"));
    w.writeDefaultNamespace(Transitional_Sheet);
    Write_Strings(w, QString(), strings);
    w.writeEndDocument();
    QString id = QStringLiteral("rIdShared");
    while (ids.contains(id))
        id += u'1';
    clsAppend relation(strict, {}, [&](QXmlStreamWriter& w, const QString& prefix) {
        w.writeEmptyElement(prefix + QStringLiteral("Relationship"));
        w.writeAttribute(QStringLiteral("Id"), id);
        w.writeAttribute(QStringLiteral("Type"), Transitional_Relations + QStringLiteral("/sharedStrings"));
        w.writeAttribute(QStringLiteral("Target"), QStringLiteral("sharedStrings.xml"));
    });
    Change(*rels, relation.Run(rels->Data));
    if (Part* types = Find(parts, QStringLiteral("[Content_Types].xml"))) {
        clsAppend type(strict, {}, [&](QXmlStreamWriter& w, const QString& prefix) {
            w.writeEmptyElement(prefix + QStringLiteral("Override"));
            w.writeAttribute(QStringLiteral("PartName"), u'/' + name);
            w.writeAttribute(QStringLiteral("ContentType"),
                             QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"));
        });
        Change(*types, type.Run(types->Data));
    }
    parts.push_back(std::move(created));
}

}

QByteArray Readable_Xlsx(const QByteArray& bytes)
{
    std::vector<Part> parts = Unpack(bytes);
    Part* package_rels = Find(parts, QStringLiteral("_rels/.rels"));
    if (!package_rels)
        return bytes;
    const bool strict = package_rels->Data.contains("purl.oclc.org/ooxml");
    for (Part& part : parts) {
        const bool relations = part.Name.endsWith(QLatin1String(".rels"));
        if (relations && (strict || part.Data.contains("Target=\"/") || part.Data.contains("Target='/")))
            Change(part, clsRelative_Targets(strict, Source_Folder(part.Name)).Run(part.Data));
        else if (strict && part.Name.endsWith(QLatin1String(".xml")))
            Change(part, clsXml_Copy(strict).Run(part.Data));
    }
    QString workbook;
    for (const Relation& relation : Relations_Of(package_rels->Data))
        if (!relation.External && relation.Type.endsWith(QLatin1String("/officeDocument")))
            workbook = Part_Path(QString(), relation.Target);
    if (!workbook.isEmpty())
        Share_Inline_Strings(parts, false, workbook);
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
    Change(*content, clsCovered_Cells().Run(content->Data));
    return Pack(parts);
}
