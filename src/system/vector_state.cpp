/*
 * The AVX instruction sits in its own function compiled for AVX. It is called only after the
 * processor reports AVX; on other processors nothing is done.
 */
#include "vector_state.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace quarnel::system {

#if defined(__x86_64__) || defined(__i386__)

namespace {

__attribute__((target("avx"))) void zeroUpperHalves() {
    _mm256_zeroupper();
}

} // namespace

void clearUpperVectorState() {
    if (__builtin_cpu_supports("avx"))
        zeroUpperHalves();
}

#else

void clearUpperVectorState() {}

#endif

} // namespace quarnel::system
