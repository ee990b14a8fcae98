// The translation unit the shared precompiled headers are built with (see KartovaModule.cmake).
