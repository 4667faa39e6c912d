#include "data/network_folder.h"

#include <QTemporaryDir>
#include <QtTest>

class tstNetwork_Folder : public QObject
{
    Q_OBJECT

private slots:
    // The filesystems SQLite's locking is not safe on, by the type statfs reports.
    void Kinds_data()
    {
        QTest::addColumn<qulonglong>("type");
        QTest::addColumn<QString>("kind");
        QTest::newRow("NFS") << qulonglong(0x6969) << "NFS";
        QTest::newRow("SMB") << qulonglong(0x517B) << "SMB/CIFS";
        QTest::newRow("CIFS") << qulonglong(0xFF534D42) << "SMB/CIFS";
        QTest::newRow("SMB2") << qulonglong(0xFE534D42) << "SMB/CIFS";
        QTest::newRow("sshfs") << qulonglong(0x65735546) << "FUSE (sshfs и др.)";
        QTest::newRow("ext4") << qulonglong(0xEF53) << "";
        QTest::newRow("tmpfs") << qulonglong(0x01021994) << "";
        QTest::newRow("btrfs") << qulonglong(0x9123683E) << "";
    }
    void Kinds()
    {
        QFETCH(qulonglong, type);
        QFETCH(QString, kind);
        QCOMPARE(Network_Filesystem_Of_Type(type), kind);
    }

    // A local folder is no network folder, nor is one that is not there.
    void Local_Folder()
    {
        QTemporaryDir dir;
        QCOMPARE(Network_Filesystem(dir.path()), QString());
        QCOMPARE(Network_Filesystem(dir.path() + QStringLiteral("/нет")), QString());
    }
};

QTEST_GUILESS_MAIN(tstNetwork_Folder)
#include "test_network_folder.moc"
