<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_CA" sourcelanguage="en_CA">
<context>
    <name>Upgrade</name>
    <message>
        <source>The installation is newer than this program: %1 is at version %2, this program knows version %3. Use the program that upgraded it.</source>
        <translation>L&apos;installation est plus récente que ce programme : %1 est à la version %2, ce programme connaît la version %3. Utilisez le programme qui l&apos;a mise à niveau.</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2 before the upgrade.</source>
        <translation>Impossible de copier %1 dans %2 avant la mise à niveau.</translation>
    </message>
    <message>
        <source>%1 was copied to %2 before the upgrade.</source>
        <translation>%1 a été copié dans %2 avant la mise à niveau.</translation>
    </message>
    <message>
        <source>%1: from version %2 to version %3</source>
        <translation>%1 : de la version %2 à la version %3</translation>
    </message>
</context>
</TS>
