// Replaced by the headless backend's own files.
