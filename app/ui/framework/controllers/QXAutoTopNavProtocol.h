#pragma once
// QXAutoTopNavProtocol: a screen with an automatic top navigation view. The
// navigation controller that pushes it decides once, at the push, whether
// the view is used (disabled while the stack's own bar shows).

namespace lunvex::ui {

class QXAutoTopNavProtocol {
public:
    virtual ~QXAutoTopNavProtocol() = default;
    bool disableNavigationView = false;
};

}  // namespace lunvex::ui
