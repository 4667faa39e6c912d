// Files of every kind the reader takes, changed at random (bytes flipped, cut short, blocks
// doubled or dropped, and inside the packed parts of a workbook the parts themselves changed
// and packed again), read and planned: each is read or refused with the message for the user,
// never a crash, a hang or a library's exception escaping. Run under the sanitizers as well.

#include "book_writers.h"

#include "model/error.h"
#include "recipes/recipe_import.h"
#include "recipes/sheets/sheet_file.h"

#include <zip.h>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

// Makes small workbooks and a csv, then damages copies of them and hands these to the reader and,
// where the guessed layout has no error, to the planner. The fixtures are built once in
// initTestCase and stay unchanged; a data row names one and tells whether it is a zip package.
// Read_Mutations damages either the raw bytes or one unpacked part, which Packed wraps up again,
// and counts reads and refusals. Seven fixtures make 7 * 150 = 1050 rounds.
constexpr int Mutations_Per_File = 150;

QByteArray Read_All(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write_All(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The parts of a package, and the package made again from them (empty when libzip cannot).
std::vector<std::pair<QByteArray, QByteArray>> Parts_Of(const QByteArray& bytes)
{
    std::vector<std::pair<QByteArray, QByteArray>> parts;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads from bytes itself, so bytes must
    // outlive the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!zip) {
        // A failed open leaves the source to the caller; after a successful one the archive owns
        // it and zip_discard releases it.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return parts;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, zip_uint64_t(i), 0, &stat);
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (file) {
            zip_fread(file, data.data(), stat.size);
            zip_fclose(file);
        }
        parts.emplace_back(QByteArray(stat.name), data);
    }
    zip_discard(zip);
    zip_error_fini(&error);
    return parts;
}

QByteArray Packed(const std::vector<std::pair<QByteArray, QByteArray>>& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!zip)
        return {};
    // zip_close gives up the archive's reference to the source. The extra one keeps the written
    // bytes readable until the zip_source_free at the end.
    zip_source_keep(out);
    // The data is borrowed and read only when zip_close writes the archive, so parts must live
    // until then.
    for (const auto& [name, data] : parts)
        zip_file_add(zip, name.constData(), zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0),
                     ZIP_FL_ENC_UTF_8);
    zip_close(zip);
    QByteArray packed;
    zip_stat_t stat;
    if (zip_source_open(out) == 0) {
        if (zip_source_stat(out, &stat) == 0) {
            packed.resize(qsizetype(stat.size));
            zip_source_read(out, packed.data(), stat.size);
        }
        zip_source_close(out);
    }
    zip_source_free(out);
    return packed;
}

// Applies one of five kinds of change to a copy. Empty input comes back as it is, since at() needs
// a byte to draw an index from 0 to size - 1.
QByteArray Mutated(const QByteArray& original, QRandomGenerator& random)
{
    QByteArray bytes = original;
    if (bytes.isEmpty())
        return bytes;
    const auto at = [&] { return qsizetype(random.bounded(int(bytes.size()))); };
    switch (random.bounded(5)) {
    case 0:
        for (int n = 1 + random.bounded(8); n > 0; --n)
            bytes[at()] = char(random.bounded(256));
        break;
    // The new length is 0 to size - 1, so the file gets shorter and may become empty.
    case 1: bytes.truncate(at()); break;
    case 2: {
        // The block's start and its new place are drawn separately. mid stops at the end: a block
        // begun 10 bytes before it has at most 10 bytes.
        const qsizetype from = at();
        bytes.insert(at(), bytes.mid(from, 1 + random.bounded(64)));
        break;
    }
    case 3: bytes.remove(at(), 1 + random.bounded(64)); break;
    // XFD1048577 lies one row below the last cell of an .xlsx sheet, and 9e999 is beyond the range
    // of a double.
    case 4:
        // Digits and markup where they are least expected.
        bytes.insert(at(), QByteArray(random.bounded(2) ? "<c r=\"XFD1048577\" t=\"inlineStr\"><is>" : "9e999;\"\r\n"));
        break;
    }
    return bytes;
}

}

class tstSheet_Fuzz : public QObject
{
    Q_OBJECT

    QTemporaryDir m_Files;

    // With packed set, about half of the rounds damage a part inside the package. If the package
    // cannot be unpacked, parts is empty and the raw bytes are damaged instead.
    void Read_Mutations(const QString& fixture, bool packed)
    {
        const QByteArray original = Read_All(fixture);
        QVERIFY(!original.isEmpty());
        const auto parts = packed ? Parts_Of(original) : std::vector<std::pair<QByteArray, QByteArray>>{};
        // The seed depends on the fixture's size alone, so the same fixture bytes meet the same
        // damage in a later run.
        QRandomGenerator random(0x5eed + quint32(original.size()));
        // The suffix stays the fixture's, and the base name is what refusal messages are matched
        // against below. Each round overwrites this one file.
        const QString path = m_Files.filePath(QStringLiteral("изменённый.") + QFileInfo(fixture).suffix());
        int read = 0, refused = 0;
        for (int n = 0; n < Mutations_Per_File; ++n) {
            QByteArray bytes;
            if (packed && !parts.empty() && random.bounded(2)) {
                // A fresh copy in each round keeps the damage from adding up.
                auto changed = parts;
                auto& part = changed[std::size_t(random.bounded(int(changed.size())))];
                part.second = Mutated(part.second, random);
                bytes = Packed(changed);
            } else {
                bytes = Mutated(original, random);
            }
            QVERIFY(Write_All(path, bytes));
            try {
                for (const Sheet_Table& table : Read_Sheet_Book(path)) {
                    const Import_Layout layout = Guess_Layout(table);
                    // The plan is thrown away: what counts is that making it returns or throws
                    // clsError, the only exception taken as a refusal.
                    if (!Layout_Error(layout, table))
                        Plan_Import(table, layout, {{26, QStringLiteral("Чай"), QStringLiteral("Чай чёрный")}}, {});
                }
                ++read;
            } catch (const clsError& e) {
                // A refusal must have number 0 and name the damaged file first; a clsError of
                // another form fails the test.
                QVERIFY2(e.Number() == 0 && e.Description().startsWith(QStringLiteral("Файл «изменённый.")),
                         qPrintable(e.Description()));
                ++refused;
            }
        }
        qInfo("%s: read %d, refused %d", qPrintable(QFileInfo(fixture).fileName()), read, refused);
        QCOMPARE(read + refused, Mutations_Per_File);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_Files.isValid());
        const QJsonArray header{"Блюдо", "Выход", "Код продукта", "Продукт", "Брутто", "Нетто", "Ед."};
        // The dish name is merged over A2:A3, so the third row begins with a null. Its gross mass
        // is a text with a blank and a decimal comma.
        const QList<Book_Sheet> sheets{
            {QStringLiteral("Титул"), {QJsonArray{"Технологические карты"}}, {}},
            {QStringLiteral("Карты"),
             {header, QJsonArray{"Борщ", "250/10", 26, "Чай чёрный", 100, QJsonObject{{"f", "=E3*0.75"}, {"v", 75}}, "г"},
              QJsonArray{QJsonValue(), QJsonValue(), QJsonValue(), "Сухофрукты", "1 000,5", 50, "кг"}},
             {QStringLiteral("A2:A3")}}};
        QString error;
        for (const QString& writer : {QStringLiteral("openpyxl"), QStringLiteral("xlsxwriter-inline")})
            QVERIFY2(Write_Book(m_Files.filePath(writer + QStringLiteral(".xlsx")), writer, sheets, &error), qPrintable(error));
        // The office keeps this base name, so its own folder keeps the converted .xlsx from
        // overwriting the source.
        const QString made = m_Files.filePath(QStringLiteral("xlsxwriter.xlsx"));
        QVERIFY2(Write_Book(made, QStringLiteral("xlsxwriter"), sheets, &error), qPrintable(error));
        const QString office = m_Files.filePath(QStringLiteral("office"));
        const QString profile = m_Files.filePath(QStringLiteral("profile"));
        QVERIFY(Office_Convert_All({made}, QStringLiteral("ods"), office, profile));
        QVERIFY(Office_Convert_All({made}, QStringLiteral("xls"), office, profile));
        QVERIFY(Office_Convert_All({made}, QStringLiteral("xlsx"), office, profile));
        // Needs the office's .xlsx, so it must follow that conversion.
        QVERIFY2(Make_Strict(office + QStringLiteral("/xlsxwriter.xlsx"), m_Files.filePath(QStringLiteral("strict.xlsx")), &error),
                 qPrintable(error));
        QVERIFY2(Write_Biff5(made, m_Files.filePath(QStringLiteral("biff5.xls")), &error), qPrintable(error));
        const QString text = QStringLiteral("Блюдо;Выход;Продукт;Брутто;Нетто\r\nБорщ;250;Чай чёрный;1 000,5;\"5\"\"0\"\r\n");
        QFile csv(m_Files.filePath(QStringLiteral("utf16.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        // FF FE marks little-endian UTF-16. size() counts 16-bit units, hence twice as many bytes.
        csv.write(QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
        csv.close();
    }

    void Mutated_Files_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("packed");
        for (const char* name : {"openpyxl.xlsx", "xlsxwriter-inline.xlsx", "strict.xlsx", "office/xlsxwriter.ods"})
            QTest::newRow(name) << m_Files.filePath(QString::fromLatin1(name)) << true;
        for (const char* name : {"office/xlsxwriter.xls", "biff5.xls", "utf16.csv"})
            QTest::newRow(name) << m_Files.filePath(QString::fromLatin1(name)) << false;
    }
    void Mutated_Files()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, packed);
        Read_Mutations(fixture, packed);
    }
};

QTEST_GUILESS_MAIN(tstSheet_Fuzz)
#include "test_sheet_fuzz.moc"
