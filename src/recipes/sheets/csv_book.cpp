#include "recipes/sheets/sheet_readers.h"

#include <orcus/csv_parser.hpp>

#include <QFileInfo>
#include <QStringDecoder>

#include <iconv.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// The cells of a CSV text, row by row.
class clsCsv_Handler
{
public:
    void begin_parse() {}
    void end_parse() {}
    void begin_row()
    {
        m_Above.swap(m_Current);
        m_Current.clear();
        m_Rows.emplace_back();
        if (m_Rows.size() > 1)
            m_Rows.back().reserve(m_Rows[m_Rows.size() - 2].size());
    }
    void end_row() {}
    void cell(const char* p, std::size_t n, bool transient)
    {
        Sheet_Cell cell;
        const std::string_view bytes(p, n);
        const std::size_t column = m_Rows.back().size();
        if (n > 0) {
            cell.Type = Sheet_Cell::Kind::Text;
            // A column that repeats the row above (a dish's name on each of its lines) shares its
            // text rather than converting it again.
            if (column < m_Above.size() && !m_Above[column].empty() && m_Above[column] == bytes)
                cell.Text = m_Rows[m_Rows.size() - 2][column].Text;
            else
                cell.Text = QString::fromUtf8(p, qsizetype(n));
        }
        // A transient cell's bytes do not outlive the call.
        m_Current.push_back(transient ? std::string_view() : bytes);
        m_Rows.back().push_back(std::move(cell));
    }
    std::vector<std::vector<Sheet_Cell>>& Rows() { return m_Rows; }

private:
    std::vector<std::vector<Sheet_Cell>> m_Rows;
    std::vector<std::string_view> m_Above, m_Current;
};

bool Valid_Utf8(const QByteArray& bytes) { return QUtf8StringView(bytes).isValidUtf8(); }

// Windows-1251 text as UTF-8, through the C library's converter.
QByteArray From_Windows_1251(const QByteArray& bytes, const QString& file_name)
{
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1251");
    if (cd == iconv_t(-1))
        Sheets::Refuse(QStringLiteral("Файл «%1» не удалось прочитать: нет перекодировки из Windows-1251.").arg(file_name));
    QByteArray out(bytes.size() * 3 + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    std::size_t in_left = std::size_t(bytes.size());
    char* to = out.data();
    std::size_t out_left = std::size_t(out.size());
    const std::size_t done = iconv(cd, &in, &in_left, &to, &out_left);
    iconv_close(cd);
    if (done == std::size_t(-1))
        Sheets::Refuse(
            QStringLiteral("Файл «%1» не является текстом в кодировке UTF-8, UTF-16 или Windows-1251.").arg(file_name));
    out.resize(out.size() - qsizetype(out_left));
    return out;
}

// The delimiter of the file: the most frequent of ";", tab and "," outside quotes in its first
// lines (titles above a table may have none).
char Csv_Delimiter(const QByteArray& text)
{
    constexpr int Lines_Looked_At = 20;
    int semicolons = 0, tabs = 0, commas = 0, lines = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\n' && ++lines == Lines_Looked_At)
            break;
        else if (c == ';')
            ++semicolons;
        else if (c == '\t')
            ++tabs;
        else if (c == ',')
            ++commas;
    }
    if (semicolons >= tabs && semicolons >= commas)
        return ';';
    return tabs >= commas ? '\t' : ',';
}

// The text as UTF-8 without a byte-order mark: UTF-16 by its mark, UTF-8 when it is valid
// UTF-8, else Windows-1251 (the encoding of text saved by Russian Windows programs).
QByteArray Utf8_Text(const QByteArray& bytes, const QString& file_name)
{
    const auto utf16 = [&](QStringDecoder::Encoding encoding) {
        QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
        const QString text = decoder(QByteArrayView(bytes).sliced(2));
        // A character cut in half at the end is no error to the decoder.
        if (decoder.hasError() || bytes.size() % 2 != 0)
            Sheets::Refuse(QStringLiteral("Файл «%1» не является текстом в кодировке UTF-8, UTF-16 или Windows-1251.")
                               .arg(file_name));
        return text.toUtf8();
    };
    if (bytes.startsWith("\xFF\xFE"))
        return utf16(QStringDecoder::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return utf16(QStringDecoder::Utf16BE);
    QByteArray text = Valid_Utf8(bytes) ? bytes : From_Windows_1251(bytes, file_name);
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    return text;
}

}

Sheet_Table Sheets::Read_Csv(const QByteArray& bytes, const QString& file_name)
{
    QByteArray text = Utf8_Text(bytes, file_name);
    // The parser ends rows at line feeds only.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    orcus::csv::parser_config config;
    config.delimiters = std::string(1, Csv_Delimiter(text));
    config.text_qualifier = '"';
    config.trim_cell_value = false;
    clsCsv_Handler handler;
    orcus::csv_parser<clsCsv_Handler> parser(text.constData(), std::size_t(text.size()), handler, config);
    parser.parse();
    Sheet_Table table;
    table.Sheet_Name = QFileInfo(file_name).completeBaseName();
    table.Rows = std::move(handler.Rows());
    return table;
}
