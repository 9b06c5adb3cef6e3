// SDL implementation of the platform interfaces.
