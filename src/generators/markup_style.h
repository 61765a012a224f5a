#pragma once

namespace mivora { enum class MarkupStyle { Metronic, Basic }; }
