#pragma once
// SYNMutableDictionary: a dictionary guarded by its own serial queue. Only
// whole-container operations; per-key access goes through inSyn.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/archive/Coder.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace yw {

class SYNMutableDictionary;
using SYNMutableDictionaryPtr = std::shared_ptr<SYNMutableDictionary>;

class SYNMutableDictionary : public pf::Object, public pf::Coding {
public:
    using DictionaryBlock = std::function<void(pf::Dictionary& inner)>;

    SYNMutableDictionary();
    ~SYNMutableDictionary() override;

    static SYNMutableDictionaryPtr init() { return std::make_shared<SYNMutableDictionary>(); }
    static SYNMutableDictionaryPtr initWithDictionary(const pf::Dictionary& dictionary);
    static SYNMutableDictionaryPtr initWithSynMutableDictionary(const SYNMutableDictionary& other);
    static SYNMutableDictionaryPtr SYNMutableDictionaryWithData(const pf::Data& data, const pf::ClassSet& allowed = {});

    std::string className() const override { return "SYNMutableDictionary"; }

    pf::Dictionary& mDictionary() { return mDictionary_; }
    void setMDictionary(pf::Dictionary d) { mDictionary_ = std::move(d); }
    pf::DispatchQueuePtr synQueue() const { return synQueue_; }
    void setSynQueue(pf::DispatchQueuePtr queue) { synQueue_ = std::move(queue); }

    void inSyn(const DictionaryBlock& block);
    std::size_t count() const;
    // A copy of the entries.
    pf::Dictionary dictionary() const;

    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    pf::Data keyedArchiverData();
    bool keyedArchiverToFile(const std::string& path);
    // Reading an archive admits plain values and the archivable classes named in allowed.
    void loadKeyedArchiverData(const pf::Data& data, const pf::ClassSet& allowed = {});
    void loadKeyedArchiverFile(const std::string& path, const pf::ClassSet& allowed = {});
    static std::optional<pf::Dictionary> LoadKeyedArchiverContentFile(const std::string& path,
                                                                      const pf::ClassSet& allowed = {});

private:
    void syn(const pf::Block& block) const { synQueue_->sync(block); }

    pf::Dictionary mDictionary_;
    pf::DispatchQueuePtr synQueue_;
};

}  // namespace yw
