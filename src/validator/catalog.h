#pragma once

// The UDF catalog: the validator's vocabulary and limits as one machine-readable JSON
// document, printed by the `catalog` command. Built from the very lists the checks use.

#include "json/json_value.h"

namespace mivora {

// Members in this order: udfCatalogVersion, fields, navigation, appConfig, dashboard.
// Cannot fail; returns the same document on every call.
JsonValue build_udf_catalog();

}  // namespace mivora
