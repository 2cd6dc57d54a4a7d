#pragma once
// A plain read model that carries only an article's id, for tests that follow
// what a list hands the reader.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/router/RBReadModel.h"

namespace lunvex::ui::read_model_test {

class IdReadModel : public shell::RBReadModel {
public:
    explicit IdReadModel(std::optional<std::int64_t> nid) : nid_(nid) {}
    std::string webURL() const override { return {}; }
    std::int64_t webOpenType() const override { return 0; }
    std::optional<std::int64_t> qxemode() const override { return nid_; }
    void tryOption(std::int64_t, OptionResponse) override {}

private:
    std::optional<std::int64_t> nid_;
};

// The id a read model carries; -1 for none.
inline std::int64_t readModelNid(const shell::RBReadModelPtr& m) { return m ? m->qxemode().value_or(-1) : -1; }

}  // namespace lunvex::ui::read_model_test
