<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_CA" sourcelanguage="en_CA">
<context>
    <name>BrevantMask</name>
    <message>
        <source>Invalid value for the input mask &quot;%1&quot;. Fill in every required position, or press Esc to abandon your changes.</source>
        <translation>Valeur non valide pour le masque de saisie «&#xa0;%1&#xa0;». Remplissez toutes les positions obligatoires ou appuyez sur Échap pour abandonner vos modifications.</translation>
    </message>
</context>
</TS>
