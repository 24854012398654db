#pragma once
// Which blocks of consecutive records may contain a text. Each pair of adjacent characters of a
// record, and each run of three ASCII characters (a gram), sets one bit: in the row the gram
// hashes to, at the column of the record's block. A text of two or more characters can only occur
// in a block whose rows hold every gram of the text; a block missing one is skipped without being
// read. Rows are contiguous, so testing a gram for all blocks at once reads one row. The runs of
// three keep digits selective: nearly every block holds every pair of digits among its postal
// codes.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "postal/BlockSums.h"

namespace kelvora {

class BlockFilter {
public:
    static constexpr size_t kRecordsPerBlock = 16;

    // The number of words of a filter over recordCount records.
    static size_t Words(size_t recordCount) { return RowWords(recordCount) << kRowBits; }
    // Sets the grams of the normalized record at index in rows, the Words(recordCount) words of
    // a filter being built (zero at first).
    static void Add(std::span<std::uint64_t> rows, size_t recordCount, size_t index,
                    std::u16string_view normalized);

    BlockFilter() = default;
    // The filter held in rows (Words(recordCount) words, which outlive it); with sums, each row
    // is checked before it is read.
    BlockFilter(std::span<const std::uint64_t> rows, size_t recordCount, const BlockSums* sums);
    std::span<const std::uint64_t> Rows() const { return rows_; }

    // Calls onBlock(first, end) for each block that may contain both texts, in order, with the
    // range of record indices it covers. A text shorter than two characters rules out nothing.
    template <typename OnBlock>
    void ForEachCandidate(std::u16string_view text1, std::u16string_view text2,
                          OnBlock onBlock) const {
        const std::vector<std::uint64_t> candidates = Candidates(text1, text2);
        for (size_t word = 0; word < candidates.size(); ++word) {
            for (std::uint64_t bits = candidates[word]; bits != 0; bits &= bits - 1) {
                const size_t block = word * 64 + static_cast<size_t>(std::countr_zero(bits));
                const size_t first = block * kRecordsPerBlock;
                onBlock(first, std::min(first + kRecordsPerBlock, recordCount_));
            }
        }
    }

private:
    static constexpr unsigned kRowBits = 12;
    static size_t Row(std::uint64_t gram);
    // The words of one row: a bit for each block of recordCount records.
    static size_t RowWords(size_t recordCount);
    // Calls onRow(row) for the row of each gram of the text.
    template <typename OnRow>
    static void ForEachGramRow(std::u16string_view text, OnRow onRow) {
        for (size_t i = 1; i < text.size(); ++i) {
            const std::uint64_t pair = (std::uint64_t{text[i - 1]} << 16) | text[i];
            onRow(Row(pair));
            if (i >= 2 && (text[i - 2] | text[i - 1] | text[i]) < 0x80)
                onRow(Row((std::uint64_t{text[i - 2]} << 32) | pair));
        }
    }
    // One bit per block: set when no gram of either text is missing from it.
    std::vector<std::uint64_t> Candidates(std::u16string_view text1,
                                          std::u16string_view text2) const;

    size_t recordCount_ = 0;
    size_t rowWords_ = 0;
    std::span<const std::uint64_t> rows_;
    const BlockSums* sums_ = nullptr;
};

}  // namespace kelvora
