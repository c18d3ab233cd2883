// Replaced by the engine's own files.
