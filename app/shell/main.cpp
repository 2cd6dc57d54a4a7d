// lunvex: the feed reader's program.
#include "app/shell/AppBaseDelegate.h"

int main(int argc, char** argv) {
    lunvex::shell::AppDelegate delegate;
    return delegate.run(argc, argv);
}
