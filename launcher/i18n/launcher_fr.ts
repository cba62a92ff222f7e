<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_CA" sourcelanguage="en_CA">
<context>
    <name>Launcher</name>
    <message>
        <source>Option %1 cannot be started: its library %2 has no entry point &quot;ShowDllForm&quot;.</source>
        <translation>L&apos;option %1 ne peut pas être lancée : sa bibliothèque %2 n&apos;a pas de point d&apos;entrée « ShowDllForm ».</translation>
    </message>
    <message>
        <source>Option %1 stopped on an error: %2</source>
        <translation>L&apos;option %1 s&apos;est arrêtée sur une erreur : %2</translation>
    </message>
    <message>
        <source>Option %1 stopped on an unknown error.</source>
        <translation>L&apos;option %1 s&apos;est arrêtée sur une erreur inconnue.</translation>
    </message>
    <message>
        <source>The option %1 cannot run: its module is not installed. Tessellan looked for %2.</source>
        <translation>L&apos;option %1 ne peut pas être lancée : son module n&apos;est pas installé. Tessellan l&apos;a cherché ici : %2.</translation>
    </message>
</context>
</TS>
