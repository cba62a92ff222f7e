<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_CA" sourcelanguage="en_CA">
<context>
    <name>Import</name>
    <message>
        <source>Tables:</source>
        <translation>Tables :</translation>
    </message>
    <message>
        <source>no file</source>
        <translation>aucun fichier</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>refusée</translation>
    </message>
    <message>
        <source>left empty</source>
        <translation>laissée vide</translation>
    </message>
    <message>
        <source>%1 rows</source>
        <translation>%1 lignes</translation>
    </message>
    <message>
        <source>fields missing (left empty): %1</source>
        <translation>champs absents (laissés vides) : %1</translation>
    </message>
    <message>
        <source>Tables refused:</source>
        <translation>Tables refusées :</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>Passwords converted: %1</source>
        <translation>Mots de passe convertis : %1</translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>Impossible de créer le dossier %1</translation>
    </message>
    <message>
        <source>%1 is not in %2; nothing was imported.</source>
        <translation>%1 ne se trouve pas dans %2 ; rien n&apos;a été importé.</translation>
    </message>
    <message>
        <source>%1 cannot be imported: %2; nothing was imported.</source>
        <translation>%1 ne peut pas être importé : %2 ; rien n&apos;a été importé.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Le dossier %1 n&apos;existe pas.</translation>
    </message>
    <message>
        <source>An installation already exists in %1; nothing was imported.</source>
        <translation>Une installation existe déjà dans %1 ; rien n&apos;a été importé.</translation>
    </message>
    <message>
        <source>The company folder %1 already holds files; nothing was imported.</source>
        <translation>Le dossier de compagnie %1 contient déjà des fichiers ; rien n&apos;a été importé.</translation>
    </message>
    <message>
        <source>the file has no field %1, which every row needs</source>
        <translation>le fichier n&apos;a pas de champ %1, que chaque ligne exige</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>mémoire insuffisante</translation>
    </message>
    <message>
        <source>not a readable table file</source>
        <translation>ce n&apos;est pas un fichier de table lisible</translation>
    </message>
    <message>
        <source>not a table file</source>
        <translation>ce n&apos;est pas un fichier de table</translation>
    </message>
    <message>
        <source>the table is password-protected</source>
        <translation>la table est protégée par un mot de passe</translation>
    </message>
    <message>
        <source>its field list is damaged</source>
        <translation>sa liste de champs est endommagée</translation>
    </message>
    <message>
        <source>its blob file %1 cannot be read</source>
        <translation>son fichier de données binaires %1 est illisible</translation>
    </message>
    <message>
        <source>the file is shorter than its header says (truncated?)</source>
        <translation>le fichier est plus court que ne l&apos;indique son en-tête (tronqué ?)</translation>
    </message>
    <message>
        <source>row %1 cannot be read</source>
        <translation>la ligne %1 est illisible</translation>
    </message>
    <message>
        <source>row %1 is damaged</source>
        <translation>la ligne %1 est endommagée</translation>
    </message>
    <message>
        <source>the file cannot be opened: %1</source>
        <translation>le fichier ne peut pas être ouvert : %1</translation>
    </message>
    <message>
        <source>the file is too short to be a table file</source>
        <translation>le fichier est trop court pour être un fichier de table</translation>
    </message>
    <message>
        <source>1 row</source>
        <translation>1 ligne</translation>
    </message>
    <message>
        <source>%1 free rows made</source>
        <translation>%1 lignes libres créées</translation>
    </message>
</context>
</TS>
