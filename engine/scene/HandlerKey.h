#pragma once
// Who a handler is: an object and one of its operations, compared by the member pointer's bytes, so
// that Remove(object, &T::Method) finds what Add(object, &T::Method) put in. Events of every kind
// (the hub's, the ad SDK's) match their handlers with it.

#include <array>
#include <cstring>
#include <typeindex>

struct HandlerKey {
    const void* object = nullptr;
    std::type_index methodType{typeid(void)};
    std::array<unsigned char, 2 * sizeof(void*)> methodBytes{};

    template <class T, class M>
    static HandlerKey Of(T* object, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*));
        HandlerKey k;
        k.object = object;
        k.methodType = std::type_index(typeid(M));
        std::memcpy(k.methodBytes.data(), &method, sizeof(M));
        return k;
    }

    friend bool operator==(const HandlerKey&, const HandlerKey&) = default;
};
