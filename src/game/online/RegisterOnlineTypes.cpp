#include "game/online/RegisterOnlineTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "game/online/MyHttp.h"

void RegisterOnlineTypes(qe::TypeRegistry& types) {
    types.RegisterComponent<MyHttp>("MyHttp")
        .Field("m_BaseUrl", &MyHttp::m_BaseUrl)
        .Field("m_TimeoutMs", &MyHttp::m_TimeoutMs);
}
