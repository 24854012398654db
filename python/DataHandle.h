#pragma once
// One data file opened for the Python module: its records (through the user's cache of prepared
// records, as kelvora-cli reads them) and its address matcher, answering in the fields every
// program-facing output shares (address/AnswerFields). A handle may be used from several threads
// at once: each call holds the handle's lock, as the matcher fills its tables city by city as
// addresses name them and the record store replaces a damaged cache image in place.
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "address/AddressMatcher.h"
#include "address/AnswerFields.h"
#include "postal/RecordStore.h"

namespace kelvora {

// An argument the handle refuses (an empty keyword, a code that is no postal code).
class ArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataHandle {
public:
    // Opens the data file (UTF-8 path) and the address index beside it. Throws ServiceError with
    // kelvora-cli's message when either is missing or cannot be read.
    explicit DataHandle(const std::string& dataFile);
    ~DataHandle();

    const std::string& DataFile() const { return dataFile_; }
    // The records of the postal code (seven digits, with or without the hyphen after the third).
    std::vector<RecordFields> LookupCode(std::string_view code) const;
    // The records that contain the keyword, as kelvora-cli search finds them; with reading, also
    // those whose place reads as the keyword.
    std::vector<RecordFields> Search(std::string_view keyword, bool reading) const;
    AddressMatch Match(std::u16string_view address) const;
    // The fields of what Match found for the input.
    AddressAnswer AnswerOf(std::u16string_view input, const AddressMatch& match) const;

private:
    std::vector<RecordFields> FieldsOf(const std::vector<std::uint32_t>& records) const;

    std::string dataFile_;
    RecordStore store_;
    std::unique_ptr<AddressMatcher> matcher_;
    mutable std::mutex lock_;
};

}  // namespace kelvora
