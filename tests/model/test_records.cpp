#include <QTest>
class tst_records : public QObject { Q_OBJECT };
QTEST_APPLESS_MAIN(tst_records)
#include "test_records.moc"
