/*
 * Tests CloudListModel, the list model that shows the entries of one cloud folder. Helpers build
 * TListValues from short strings. rowOffers checks the per-row roles for each file type and name.
 * The refresh tests call setValues twice and watch with QAbstractItemModelTester, persistent
 * indexes and signal spies. A second listing of the same folder must move, insert, remove or
 * update rows in place, while another folder, an empty side or changes everywhere give one
 * modelReset. rowOfKey and value(i).key() tie entries to rows in both directions.
 */
#include "cloud/cloudlistmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

// The rows of the cloud list: what each row offers, and a new listing of the same folder changing only the
// rows that differ, so that what the user selected stays selected.
class TestCloudListModel : public QObject {
    Q_OBJECT

    // "name" is a file, "name/" a folder, both in path of the bucket zeltrix; "name=7" a file of 7 bytes.
    static TListValues listing(const QStringList &names, const QString &path = QStringLiteral("Private/bob/")) {
        TListValues out;
        for (QString n : names) {
            TListValue v;
            // For example "b.tox=9" gives FileSize 9 and name "b.tox". Names without '=' leave
            // FileSize at its default.
            if (n.contains(QLatin1Char('='))) {
                v.FileSize = n.section(QLatin1Char('='), 1).toLongLong();
                n = n.section(QLatin1Char('='), 0, 0);
            }
            // A trailing slash makes a folder and is dropped: "d/" becomes folder "d", and
            // "b.tox/" becomes a folder named "b.tox".
            v.FileType = n.endsWith(QLatin1Char('/')) ? TFileType::ftDir : TFileType::ftFile;
            v.FileName = n.endsWith(QLatin1Char('/')) ? n.chopped(1) : n;
            v.Bucket = QStringLiteral("zeltrix");
            v.Path = path;
            out << v;
        }
        return out;
    }
    static QStringList names(const CloudListModel &m) {
        QStringList out;
        for (int i = 0; i < m.rowCount(); ++i)
            out << m.index(i).data().toString();
        return out;
    }
    // Zero-padded names with the given step: numbered(3, 2) gives f000000.tox, f000002.tox and
    // f000004.tox. The loop bound count * step yields exactly count entries.
    static TListValues numbered(int count, int step = 1) {
        QStringList names;
        for (int i = 0; i < count * step; i += step)
            names << QStringLiteral("f%1.tox").arg(i, 6, 10, QLatin1Char('0'));
        return listing(names);
    }

private Q_SLOTS:
    void rowOffers_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("image");
        QTest::addColumn<bool>("canOpen");
        QTest::addColumn<bool>("actions");
        // Files take image 2, folders 1 and the bucket 0. canOpen holds only for files whose name
        // ends in .tox, in any letter case. Only the bucket row offers no actions.
        QTest::newRow("action file") << int(TFileType::ftFile) << "walk.tox" << 2 << true << true;
        QTest::newRow("upper case") << int(TFileType::ftFile) << "WALK.TOX" << 2 << true << true;
        QTest::newRow("other file") << int(TFileType::ftFile) << "notes.txt" << 2 << false << true;
        QTest::newRow("tox only inside") << int(TFileType::ftFile) << "a.tox.bak" << 2 << false << true;
        QTest::newRow("folder named .tox") << int(TFileType::ftDir) << "old.tox" << 1 << false << true;
        QTest::newRow("bucket") << int(TFileType::ftBucket) << "zeltrix" << 0 << false << false;
    }
    void rowOffers() {
        QFETCH(int, type);
        QFETCH(QString, name);
        TListValue v;
        // Only type and name are set; every other field keeps its default.
        v.FileType = TFileType(type);
        v.FileName = name;
        CloudListModel m;
        m.setValues({v});
        const QModelIndex i = m.index(0);
        QCOMPARE(i.data().toString(), name);
        QTEST(i.data(CloudListModel::ImageIndexRole).toInt(), "image");
        QTEST(i.data(CloudListModel::CanOpenRole).toBool(), "canOpen");
        QTEST(i.data(CloudListModel::HasActionsRole).toBool(), "actions");
    }

    // A refresh of the same folder: the rows that stay keep their persistent indexes (the view's selection and
    // current row), the others go or come, and the model's signals stay consistent throughout.
    void refreshKeepsRows_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("reset");
        const QStringList abc{"a.tox", "b.tox", "c.tox", "d/"};
        QTest::newRow("the same") << abc << abc << false;
        QTest::newRow("one more at the top") << abc << QStringList{"0.tox", "a.tox", "b.tox", "c.tox", "d/"} << false;
        QTest::newRow("one more inside") << abc << QStringList{"a.tox", "ab.tox", "b.tox", "c.tox", "d/"} << false;
        QTest::newRow("one more at the end") << abc << QStringList{"a.tox", "b.tox", "c.tox", "d/", "e.tox"} << false;
        QTest::newRow("one gone") << abc << QStringList{"a.tox", "c.tox", "d/"} << false;
        QTest::newRow("gone and new") << abc << QStringList{"a0.tox", "b.tox", "c1.tox", "c2.tox", "d/"} << false;
        QTest::newRow("a file became a folder") << abc << QStringList{"a.tox", "b.tox/", "c.tox", "d/"} << false;
        QTest::newRow("another order") << abc << QStringList{"d/", "c.tox", "a.tox", "x.tox", "b.tox"} << false;
        QTest::newRow("size changed") << abc << QStringList{"a.tox", "b.tox=9", "c.tox", "d/"} << false;
        QTest::newRow("all gone") << abc << QStringList{} << true;
        QTest::newRow("nothing before") << QStringList{} << abc << true;
    }
    void refreshKeepsRows() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(bool, reset);
        CloudListModel m;
        // Fails the test on any inconsistent signal sequence or row count during both setValues
        // calls.
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setValues(listing(before));
        // Persistent indexes on every row stand in for the view's selection and current row.
        QList<QPersistentModelIndex> kept;
        for (int i = 0; i < m.rowCount(); ++i)
            kept << QPersistentModelIndex(m.index(i));
        QSignalSpy resets(&m, &QAbstractItemModel::modelReset);
        m.setValues(listing(after));

        // A reset is expected only when one side of the refresh is empty.
        QCOMPARE(resets.size(), reset ? 1 : 0);
        // The model takes the new order as given, not the old one.
        QCOMPARE(m.values(), listing(after));
        // The key lookup must match the rows after every update, whatever moved.
        for (int i = 0; i < m.rowCount(); ++i)
            QCOMPARE(m.rowOfKey(m.value(i).key()), i);
        if (reset)
            return;
        // kept[i] belongs to before's i-th entry. A key still present must have its index moved to
        // its new row, and a key that is gone must leave an invalid index. In "one more at the
        // top", a.tox goes from row 0 to row 1, so kept[0].row() must be 1.
        for (int i = 0; i < kept.size(); ++i) {
            const QString key = listing(before).at(i).key();
            const int now = m.rowOfKey(key);
            QCOMPARE(kept.at(i).isValid(), now >= 0);
            if (now >= 0)
                QCOMPARE(kept.at(i).row(), now);
        }
    }

    void changedSizeIsReported() {
        CloudListModel m;
        m.setValues(listing({"a.tox", "b.tox", "c.tox"}));
        QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
        // Only b.tox's size differs.
        m.setValues(listing({"a.tox", "b.tox=9", "c.tox"}));
        // One dataChanged for row 1, not a remove and insert, so the entry keeps its key and its
        // selection.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(m.index(1).data(CloudListModel::SizeRole).toLongLong(), 9);
    }

    void anotherFolderReplacesTheRows() {
        CloudListModel m;
        m.setValues(listing({"a.tox", "b.tox"}));
        const QPersistentModelIndex first(m.index(0));
        QSignalSpy resets(&m, &QAbstractItemModel::modelReset);
        m.setValues(listing({"a.tox", "b.tox"}, QStringLiteral("Private/bob/sub/")));
        // Only Path differs between the two listings, yet the model resets and drops the row's
        // persistent index.
        QCOMPARE(resets.size(), 1);
        QVERIFY(!first.isValid()); // a row of another folder is not the same entry
    }

    // A folder of 10,000 entries refreshed with a few changes spread over it: the selected rows stay selected.
    void tenThousandEntriesKeepTheirSelection() {
        CloudListModel m;
        m.setValues(numbered(10000, 2)); // f000000, f000002, ...
        QCOMPARE(m.rowCount(), 10000);
        QItemSelectionModel selection(&m);
        // Three rows are selected, and 5001 is also made current without changing the selection.
        for (int row : {5000, 5001, 9999})
            selection.select(m.index(row), QItemSelectionModel::Select);
        selection.setCurrentIndex(m.index(5001), QItemSelectionModel::NoUpdate);
        const QStringList selectedKeys{m.value(5000).key(), m.value(5001).key(), m.value(9999).key()};

        TListValues next = numbered(10000, 2);
        // The higher index is removed first, so index 20 still names the same entry as in the
        // original list.
        next.removeAt(7000);
        next.removeAt(20);
        // Insertions go from the highest position down so the earlier positions stay put. At 3 the
        // entry f000006.tox is copied and renamed f000007.tox right after it, keeping its Path,
        // Bucket and type. That leaves 10000 − 2 + 3 = 10001 rows.
        for (int at : {9990, 4000, 3}) { // odd numbers fall between the existing ones
            TListValue v = next.at(at);
            v.FileName = QStringLiteral("f%1.tox").arg(at * 2 + 1, 6, 10, QLatin1Char('0'));
            next.insert(at + 1, v);
        }
        QSignalSpy resets(&m, &QAbstractItemModel::modelReset);
        m.setValues(next);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(m.rowCount(), 10001);
        QCOMPARE(m.values(), next);
        QStringList nowSelected;
        // selectedRows reads the selection after the model has shifted it: one row removed before
        // the selected rows and one inserted before them.
        for (const QModelIndex &i : selection.selectedRows())
            nowSelected << m.value(i.row()).key();
        // selectedKeys is already in ascending order because the names grow with the row, so only
        // nowSelected needs sorting.
        nowSelected.sort();
        QCOMPARE(nowSelected, selectedKeys);
        QCOMPARE(m.value(selection.currentIndex().row()).key(), selectedKeys.at(1));

        // Changes everywhere: all rows anew, rather than thousands of moves.
        m.setValues(numbered(10000, 3));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(m.rowCount(), 10000);
    }
};

QTEST_GUILESS_MAIN(TestCloudListModel)
#include "tst_cloudlistmodel.moc"
