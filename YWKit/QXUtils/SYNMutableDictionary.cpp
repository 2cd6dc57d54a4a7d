#include "YWKit/QXUtils/SYNMutableDictionary.h"

#include "YWKit/QXUtils/QXArchiveFile.h"
#include "YWKit/QXUtils/QXQueueLabel.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

namespace yw {

namespace {
const pf::CodingRegistration kSYNMutableDictionaryRegistration("SYNMutableDictionary", &SYNMutableDictionary::initWithCoder);
}

// The label says "array" for the dictionary too: it is the kit's one container label.
SYNMutableDictionary::SYNMutableDictionary()
    : synQueue_(pf::DispatchQueue::create(QXQueueLabelWithUUID("com.qx_syn_array_ct_"))) {}

SYNMutableDictionary::~SYNMutableDictionary() = default;

SYNMutableDictionaryPtr SYNMutableDictionary::initWithDictionary(const pf::Dictionary& dictionary) {
    auto out = init();
    out->syn([&] {
        for (const auto& [k, v] : dictionary) out->mDictionary_.set(k, v);
    });
    return out;
}

SYNMutableDictionaryPtr SYNMutableDictionary::initWithSynMutableDictionary(const SYNMutableDictionary& other) {
    return initWithDictionary(other.dictionary());
}

SYNMutableDictionaryPtr SYNMutableDictionary::SYNMutableDictionaryWithData(const pf::Data& data,
                                                                           const pf::ClassSet& allowed) {
    auto out = init();
    out->loadKeyedArchiverData(data, allowed);
    return out;
}

void SYNMutableDictionary::inSyn(const DictionaryBlock& block) {
    if (!block) return;
    syn([&] { block(mDictionary_); });
}

std::size_t SYNMutableDictionary::count() const {
    std::size_t n = 0;
    syn([&] { n = mDictionary_.size(); });
    return n;
}

pf::Dictionary SYNMutableDictionary::dictionary() const {
    pf::Dictionary out;
    syn([&] { out = mDictionary_; });
    return out;
}

void SYNMutableDictionary::encodeWithCoder(pf::Coder& coder) const {
    pf::Data nested;
    syn([&] { nested = pf::KeyedArchiver::archivedData(pf::Value(mDictionary_)); });
    coder.encodeData(nested, "dictionary");
}

pf::ObjectPtr SYNMutableDictionary::initWithCoder(pf::Coder& coder) {
    auto out = init();
    if (auto nested = coder.decodeData("dictionary")) {
        pf::Value d = pf::KeyedUnarchiver::unarchivedObject(QXNestedArchiveClasses(coder), *nested);
        if (d.isDictionary() && !d.asDictionary().empty())
            out->syn([&] {
                for (const auto& [k, v] : d.asDictionary()) out->mDictionary_.set(k, v);
            });
    }
    return out;
}

pf::Data SYNMutableDictionary::keyedArchiverData() {
    pf::Data out;
    syn([&] { out = pf::KeyedArchiver::archivedData(pf::Value(mDictionary_)); });
    return out;
}

bool SYNMutableDictionary::keyedArchiverToFile(const std::string& path) {
    return QXWriteFileAtomically(path, keyedArchiverData());
}

void SYNMutableDictionary::loadKeyedArchiverData(const pf::Data& data, const pf::ClassSet& allowed) {
    if (data.empty()) return;
    pf::Value d = pf::KeyedUnarchiver::unarchivedObject(QXArchiveClasses(allowed), data);
    if (!d.isDictionary()) return;
    syn([&] { mDictionary_ = d.asDictionary(); });
}

void SYNMutableDictionary::loadKeyedArchiverFile(const std::string& path, const pf::ClassSet& allowed) {
    if (auto data = QXReadFile(path)) loadKeyedArchiverData(*data, allowed);
}

std::optional<pf::Dictionary> SYNMutableDictionary::LoadKeyedArchiverContentFile(const std::string& path,
                                                                                 const pf::ClassSet& allowed) {
    auto data = QXReadFile(path);
    if (!data) return std::nullopt;
    pf::Value d = pf::KeyedUnarchiver::unarchivedObject(QXArchiveClasses(allowed), *data);
    if (!d.isDictionary()) return std::nullopt;
    return d.asDictionary();
}

}  // namespace yw
