#pragma once

// The markup flavour of generated page fragments. Metronic draws with Bootstrap and Metronic
// classes (the auth plugin's theme); basic draws with the generated application's own classes
// (the basic and custom plugins).

namespace mivora {

enum class MarkupStyle { Metronic, Basic };

}  // namespace mivora
