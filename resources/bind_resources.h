#pragma once
// Start-up registration of the resources subsystem.

namespace lua {
class Registrar;
}

namespace resources {

// The script surface of the bundle loader and the assets it hands out.
void BindLoader(lua::Registrar& r);

// Binds Z5IO under its own name. Z5FileUtil and Z5PersistentData have no script surface.
void BindFiles(lua::Registrar& r);

// Binds Z5HttpLuaTool, Z5HttpClient and the engine form WWWForm under their own
// names. Z5HttpClient derives from MonoBehaviour: run after the engine's binder.
void BindHttp(lua::Registrar& r);

// Binds Z5SpriteManager (its Instance as a field), and the textures and sprites it
// hands out (in BindLoader).
void BindSprites(lua::Registrar& r);

// Binds Z5ResourceManager and the engine's ResourceRequest.
void BindResourceManager(lua::Registrar& r);

// Binds Z5Securety.
void BindSecurety(lua::Registrar& r);

// Registers the component types ("Z5AssetBundleLoader", "Z5SpriteManager",
// "Z5ResourceManager", "Z5Securety", and "Renderer" unless another is registered), the
// lua binder "resources", and the host's hooks: the sprite manager the host adds to its
// object, the loader reset of the soft restart and the loading panel's template load.
// Call after host::Register().
void Register();

// Back to a fresh process: no loader or sprite manager recorded, not initialised, no
// cached loader bundles, no HTTP client or download workers, no idle connections (tests).
void ResetStatics();

}  // namespace resources
