// Keeps the library non-empty before its first helper lands.
