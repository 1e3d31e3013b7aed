// Leak-check rules for the GL driver in sanitizer builds (see GpuDriverLeaks.cpp).
#pragma once

namespace rt {
void KeepGpuDriverLeakRules();
}
