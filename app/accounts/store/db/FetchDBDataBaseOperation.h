#pragma once
// FetchDBDataBaseOperation: base of the cancellable operations that read an
// account database. It is cancelled directly, by a notification of its name
// (its class name unless renamed), or with every live operation of its class
// through CancelOperationClass. Both report blocks run on the main queue.
// Subclasses queue their work on a database queue and call
// informOperationDelegateOfCompletion when done.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/notification/NotificationCenter.h"
#include "foundation/operation/Operation.h"

namespace lunvex {

class FetchDBDataBaseOperation : public pf::Operation {
public:
    using Report = std::function<void(FetchDBDataBaseOperation& operation)>;
    ~FetchDBDataBaseOperation() override;

    // Listens for notifications of the new name (any sender) instead of the old one.
    void setName(const std::string& newName);
    std::string operationName() const;
    void cancel() override;
    virtual void informOperationDelegateOfCompletion();

    // Posts a notification of that name: every live operation with that name is cancelled.
    static void CancelOperationName(const std::string& name);
    template <class T>
    static void CancelOperationClass() {
        CancelOperationName(T::kOperationName);
    }

    void setOperationDidComplete(Report block);
    void setCancelOperation(Report block);

protected:
    FetchDBDataBaseOperation() = default;

private:
    void callOnMain(const Report& block);
    mutable std::mutex mutex_;
    std::string listenedName_;
    pf::NotificationCenter::Token token_ = 0;
    Report operationDidComplete_;
    Report cancelOperation_;
};

}  // namespace lunvex
