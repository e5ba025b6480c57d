// Not every release of libuci's header declares C linkage itself.
#pragma once

extern "C" {
#include <uci.h>
}
