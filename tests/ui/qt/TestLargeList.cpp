// A keyword that every record matches lists the whole record store at once.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include "QtTestSupport.h"

namespace kelvora {
namespace {

// Codes count up from 1000000 and every record has the same address, so a keyword matching that
// address matches them all.
std::vector<std::pair<std::u16string, std::u16string>> ManyRecords(size_t count) {
    std::vector<std::pair<std::u16string, std::u16string>> records;
    records.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::string code = std::to_string(1000000 + i);
        records.push_back({std::u16string(code.begin(), code.end()), u"東京都千代田区千代田"});
    }
    return records;
}

TEST(LargeList, HyphensListEveryRecordAndTheStatusCountsThem) {
    // Trace of the last row: index 150000 holds code 1000000 + 150000 = 1150000, listed as
    // "115-0000".
    test::WindowRun run(ManyRecords(RecordStore::kCapacity));
    run.Start();
    auto* keyword = run.Find<QLineEdit>("Text1");
    QTest::keyClicks(keyword, "---");
    QTest::keyClick(keyword, Qt::Key_Return);

    auto* list = run.Find<QListView>("List1");
    ASSERT_EQ(list->model()->rowCount(), 150001);
    EXPECT_EQ(run.Find<QLabel>("Label2")->text(),
              QString::fromUtf16(u"検索終了  150001 件 見つかりました"));
    const QModelIndex last = list->model()->index(150000, 0);
    list->scrollTo(last);
    QApplication::processEvents();
    // The last row must really lie in the viewport after scrolling, not just exist in the model.
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(last)));
    EXPECT_EQ(last.data().toString(), QString::fromUtf16(u"115-0000 東京都千代田区千代田"));
}

TEST(LargeList, ASecondSearchShowsItsFirstLineAtTheTop) {
    test::WindowRun run(ManyRecords(2000));
    run.Start();
    auto* keyword = run.Find<QLineEdit>("Text1");
    auto* list = run.Find<QListView>("List1");
    auto search = [&](const char* text) {
        keyword->clear();
        keyword->insert(QString::fromUtf8(text));
        QTest::keyClick(keyword, Qt::Key_Return);
        QApplication::processEvents();
    };
    search("---");
    for (const char* again : {"千代田", "---"}) {
        SCOPED_TRACE(again);
        // The old list is scrolled to the bottom first, so a new search that kept the old scroll
        // position would fail the checks below.
        list->scrollToBottom();
        QApplication::processEvents();
        ASSERT_GT(list->indexAt(QPoint(2, 2)).row(), 0) << "the old list is scrolled down";
        search(again);
        // Both keywords match all 2000 records, so the list is as long as before and only its
        // scroll position can show the reset.
        ASSERT_EQ(list->model()->rowCount(), 2000);
        EXPECT_EQ(list->indexAt(QPoint(2, 2)).row(), 0);
        EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    }
}

}  // namespace
}  // namespace kelvora
