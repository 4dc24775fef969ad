/*
 * Unit tests pin down how TAliOssOption behaves as a name/value list. Names ignore case but keep
 * the first spelling, empty values count as present, and nested lists are created on first lookup.
 * A merge lets the caller's plain values replace existing ones and the caller's nested list
 * replace the whole existing list. The tests also cover query-string joining and deep copies. Each
 * slot builds its own lists, so the slots share no state and can run in any order.
 */
#include "cloud/oss/aliossoption.h"

#include <QtTest>

class TestAliOssOption : public QObject {
    Q_OBJECT
private slots:
    void namesIgnoreCase();
    void emptyValueIsPresent();
    void nestedListsAreCreatedOnLookup();
    void mergeReplacesPlainAndNewestListWins();
    void mergeQueriesAndRemoveEmpty();
    void copiesAreDeep();
};

void TestAliOssOption::namesIgnoreCase() {
    TAliOssOption o;
    o.SetValue("Content-Type", "a");
    o.SetValue("content-type", "b");
    QCOMPARE(o.GetValue("CONTENT-TYPE"), QStringLiteral("b"));
    // A second SetValue whose name differs only in case updates the existing entry in place rather
    // than adding a new one.
    QCOMPARE(o.values().size(), 1);
    QCOMPARE(o.values().first().first, QStringLiteral("Content-Type")); // the first spelling stays
}

void TestAliOssOption::emptyValueIsPresent() {
    TAliOssOption o;
    QVERIFY(!o.HasValue("delimiter"));
    o.SetValue("delimiter", "");
    QVERIFY(o.HasValue("delimiter"));
    // GetValue returns an empty string both for a present-but-empty value and for a name that is
    // absent, so only HasValue can tell the two apart.
    QCOMPARE(o.GetValue("delimiter"), QString());
    QVERIFY(o.GetValue("delimiter").isEmpty());
    QCOMPARE(o.GetValue("absent"), QString());
}

void TestAliOssOption::nestedListsAreCreatedOnLookup() {
    TAliOssOption o;
    QVERIFY(!o.HasList("headers"));
    // GetList on a missing name creates the nested list and returns it, so it can be filled in one
    // expression; HasList then finds it under any case.
    o.GetList("headers").SetValue("x-oss-acl", "private");
    QVERIFY(o.HasList("HEADERS"));
    QCOMPARE(o.GetList("Headers").GetValue("x-oss-acl"), QStringLiteral("private"));
    // A plain entry and a nested list of one name live side by side.
    o.SetValue("headers", "plain");
    QCOMPARE(o.GetValue("headers"), QStringLiteral("plain"));
    QCOMPARE(o.GetList("headers").GetValue("x-oss-acl"), QStringLiteral("private"));
}

void TestAliOssOption::mergeReplacesPlainAndNewestListWins() {
    TAliOssOption own;
    own.SetValue("method", "GET");
    own.SetValue("object", "/");
    own.GetList("headers").SetValue("a", "own");
    TAliOssOption caller;
    caller.SetValue("METHOD", "PUT");
    caller.SetValue("extra", "");
    caller.GetList("headers").SetValue("b", "caller");
    // Merge copies from caller into own. "METHOD" replaces "method" despite the different case,
    // and the empty "extra" is still added. The caller's "headers" list replaces own's entirely,
    // which drops "a" rather than combining the two lists.
    own.Merge(caller);
    QCOMPARE(own.GetValue("method"), QStringLiteral("PUT"));
    QVERIFY(own.HasValue("extra"));
    QCOMPARE(own.GetList("headers").GetValue("b"), QStringLiteral("caller"));
    QVERIFY(!own.GetList("headers").HasValue("a"));
    QCOMPARE(caller.GetValue("method"), QStringLiteral("PUT")); // the caller's list is unchanged
}

void TestAliOssOption::mergeQueriesAndRemoveEmpty() {
    TAliOssOption o;
    o.SetValue("prefix", "a b&c");
    o.SetValue("marker", "");
    o.SetValue("max-keys", "1000");
    o.GetList("nested").SetValue("x", "y");
    // MergeQueries joins the plain entries in insertion order as name=value with '&'. Values go in
    // unescaped, so "a b&c" appears as written, and nested lists are skipped. An empty value still
    // yields "marker=".
    QCOMPARE(o.MergeQueries(), QStringLiteral("prefix=a b&c&marker=&max-keys=1000"));
    // RemoveEmpty drops only plain entries whose value is empty; nested lists survive, as the next
    // check shows.
    o.RemoveEmpty();
    QCOMPARE(o.MergeQueries(), QStringLiteral("prefix=a b&c&max-keys=1000"));
    QVERIFY(o.HasList("nested"));
}

void TestAliOssOption::copiesAreDeep() {
    TAliOssOption a;
    a.GetList("headers").SetValue("k", "1");
    // Assignment copies nested lists too, so a change made through b must not reach a.
    TAliOssOption b = a;
    b.GetList("headers").SetValue("k", "2");
    QCOMPARE(a.GetList("headers").GetValue("k"), QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(TestAliOssOption)
#include "tst_aliossoption.moc"
