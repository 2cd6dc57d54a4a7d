#include "foundation/http/HTTPURLResponse.h"

namespace pf {

bool HTTPURLResponse::isRedirect() const {
    switch (statusCode) {
        case 301: case 302: case 303: case 307: case 308: return headers.value("Location").has_value();
        default: return false;
    }
}

}  // namespace pf
