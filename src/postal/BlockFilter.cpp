/*
 * Keeps a bit matrix with one row per gram row number and one bit per block of records. Add sets,
 * in each row its text yields, the bit of the record's block. Candidates ANDs the rows yielded by
 * both texts, leaving the blocks that have a bit in every such row. Row maps a gram to a row
 * number with a multiplicative hash.
 */
#include "postal/BlockFilter.h"

namespace kelvora {

size_t BlockFilter::Row(std::uint64_t gram) {
    // The top kRowBits bits of the product are kept, so the row is always below 2 to the power
    // kRowBits.
    return static_cast<size_t>((gram * 0x9E3779B97F4A7C15u) >> (64 - kRowBits));
}

size_t BlockFilter::RowWords(size_t recordCount) {
    const size_t blocks = (recordCount + kRecordsPerBlock - 1) / kRecordsPerBlock;
    // One bit per block, rounded up to 64-bit words; 130 blocks take 3 words.
    return (blocks + 63) / 64;
}

void BlockFilter::Add(std::span<std::uint64_t> rows, size_t recordCount, size_t index,
                      std::u16string_view normalized) {
    const size_t rowWords = RowWords(recordCount);
    const size_t block = index / kRecordsPerBlock;
    const size_t column = block / 64;
    const std::uint64_t bit = std::uint64_t{1} << (block % 64);
    ForEachGramRow(normalized, [&](size_t row) { rows[row * rowWords + column] |= bit; });
}

BlockFilter::BlockFilter(std::span<const std::uint64_t> rows, size_t recordCount,
                         const BlockSums* sums)
    : recordCount_(recordCount), rowWords_(RowWords(recordCount)), rows_(rows), sums_(sums) {}

std::vector<std::uint64_t> BlockFilter::Candidates(std::u16string_view text1,
                                                   std::u16string_view text2) const {
    std::vector<std::uint64_t> candidates(rowWords_, ~std::uint64_t{0});
    const size_t blocks = (recordCount_ + kRecordsPerBlock - 1) / kRecordsPerBlock;
    // Clears the bits past the last block: with 130 blocks, the last word keeps only its 2 low
    // bits.
    if (blocks % 64 != 0) candidates.back() = (std::uint64_t{1} << (blocks % 64)) - 1;
    for (const std::u16string_view text : {text1, text2}) {
        ForEachGramRow(text, [&](size_t row) {
            const std::uint64_t* bits = rows_.data() + row * rowWords_;
            // When block checksums are given, the row's bytes are checked before they are read.
            if (sums_ != nullptr) sums_->Check(bits, rowWords_ * sizeof *bits);
            for (size_t word = 0; word < rowWords_; ++word) candidates[word] &= bits[word];
        });
    }
    return candidates;
}

}  // namespace kelvora
