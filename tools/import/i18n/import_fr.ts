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
    <message>
        <source>(empty)</source>
        <translation>(vide)</translation>
    </message>
    <message>
        <source>Cannot write in the folder %1</source>
        <translation>Impossible d&apos;écrire dans le dossier %1</translation>
    </message>
    <message>
        <source>row %1</source>
        <translation>ligne %1</translation>
    </message>
    <message>
        <source>row %1 (%2)</source>
        <translation>ligne %1 (%2)</translation>
    </message>
    <message>
        <source>%1 is empty</source>
        <translation>%1 est vide</translation>
    </message>
    <message>
        <source>%1: %2 was empty, set to %3</source>
        <translation>%1 : %2 était vide, mis à %3</translation>
    </message>
    <message>
        <source>%1: %2 cut from %3 to %4 characters (&quot;%5&quot; left out)</source>
        <translation>%1 : %2 coupé de %3 à %4 caractères (« %5 » laissé de côté)</translation>
    </message>
    <message>
        <source>its %1 is that of an earlier row, which is kept</source>
        <translation>son %1 est celui d&apos;une ligne précédente, qui est gardée</translation>
    </message>
    <message>
        <source>%1 rows were read of %2, %3 written</source>
        <translation>%1 lignes lues sur %2, %3 écrites</translation>
    </message>
    <message>
        <source>Comp_Code %1 is not a company number</source>
        <translation>Comp_Code %1 n&apos;est pas un numéro de société</translation>
    </message>
    <message>
        <source>%1 holds no user that can log in; nothing was imported.</source>
        <translation>%1 ne contient aucun utilisateur qui puisse ouvrir une session ; rien n&apos;a été importé.</translation>
    </message>
    <message>
        <source>%1: company %2 is not in comp.db</source>
        <translation>%1 : la société %2 n&apos;est pas dans comp.db</translation>
    </message>
    <message>
        <source>An unfinished import was cleared away first.</source>
        <translation>Une importation inachevée a d&apos;abord été effacée.</translation>
    </message>
    <message>
        <source>%1 left out</source>
        <translation>%1 laissées de côté</translation>
    </message>
    <message>
        <source>left out</source>
        <translation>laissée de côté :</translation>
    </message>
    <message>
        <source>Rows and values not taken as they were:</source>
        <translation>Lignes et valeurs non reprises telles quelles :</translation>
    </message>
    <message>
        <source>Company %1 has no folder in the old installation; its tables are left empty.</source>
        <translation>La société %1 n&apos;a pas de dossier dans l&apos;ancienne installation ; ses tables sont laissées vides.</translation>
    </message>
    <message>
        <source>Folders left out:</source>
        <translation>Dossiers laissés de côté :</translation>
    </message>
    <message>
        <source>The import is not complete: the lines above say what was left out.</source>
        <translation>L&apos;importation n&apos;est pas complète : les lignes ci-dessus disent ce qui a été laissé de côté.</translation>
    </message>
    <message>
        <source>cannot start reading it: %1</source>
        <translation>impossible d&apos;en commencer la lecture : %1</translation>
    </message>
    <message>
        <source>it needs more memory than %1 MB</source>
        <translation>sa lecture demande plus de %1 Mo de mémoire</translation>
    </message>
    <message>
        <source>the reading library failed on it</source>
        <translation>la bibliothèque de lecture a échoué sur ce fichier</translation>
    </message>
    <message>
        <source>it holds more rows than its header counts (%1)</source>
        <translation>il contient plus de lignes que n&apos;en compte son en-tête (%1)</translation>
    </message>
    <message>
        <source>reading it stopped making progress (more than %1 s); the file is taken for damaged</source>
        <translation>sa lecture n&apos;avance plus (plus de %1 s) ; le fichier est tenu pour endommagé</translation>
    </message>
    <message>
        <source>reading it took more than %1 s of processor time</source>
        <translation>sa lecture a pris plus de %1 s de temps processeur</translation>
    </message>
    <message>
        <source>the reading library failed on it (%1)</source>
        <translation>la bibliothèque de lecture a échoué sur ce fichier (%1)</translation>
    </message>
    <message>
        <source>the reading library stopped before the end of the file</source>
        <translation>la bibliothèque de lecture s&apos;est arrêtée avant la fin du fichier</translation>
    </message>
    <message>
        <source>the file cannot be read: %1</source>
        <translation>le fichier ne peut pas être lu : %1</translation>
    </message>
    <message>
        <source>its header is damaged (format version %1)</source>
        <translation>son en-tête est endommagé (version de format %1)</translation>
    </message>
    <message>
        <source>its header is damaged (header size %1)</source>
        <translation>son en-tête est endommagé (taille d&apos;en-tête %1)</translation>
    </message>
    <message>
        <source>its header is damaged (block size %1)</source>
        <translation>son en-tête est endommagé (taille de bloc %1)</translation>
    </message>
    <message>
        <source>its header is damaged (%1 fields)</source>
        <translation>son en-tête est endommagé (%1 champs)</translation>
    </message>
    <message>
        <source>its header is damaged (the name of field %1)</source>
        <translation>son en-tête est endommagé (le nom du champ %1)</translation>
    </message>
    <message>
        <source>its header is damaged (field %1: type %2, size %3)</source>
        <translation>son en-tête est endommagé (champ %1 : type %2, taille %3)</translation>
    </message>
    <message>
        <source>its header is damaged (fields of %1 bytes in records of %2)</source>
        <translation>son en-tête est endommagé (des champs de %1 octets dans des enregistrements de %2)</translation>
    </message>
    <message>
        <source>its chain of blocks is damaged (block %1 of %2)</source>
        <translation>sa chaîne de blocs est endommagée (bloc %1 sur %2)</translation>
    </message>
    <message>
        <source>its chain of blocks loops back to block %1</source>
        <translation>sa chaîne de blocs revient au bloc %1</translation>
    </message>
    <message>
        <source>its block %1 is damaged</source>
        <translation>son bloc %1 est endommagé</translation>
    </message>
    <message>
        <source>its header counts %1 rows, its blocks hold %2</source>
        <translation>son en-tête compte %1 lignes, ses blocs en contiennent %2</translation>
    </message>
    <message>
        <source>its header is damaged</source>
        <translation>son en-tête est endommagé</translation>
    </message>
    <message>
        <source>row %1 is damaged (field %2)</source>
        <translation>la ligne %1 est endommagée (champ %2)</translation>
    </message>
    <message>
        <source>row %1: the blob file is missing</source>
        <translation>ligne %1 : le fichier de blobs est absent</translation>
    </message>
    <message>
        <source>row %1: field %2 points outside the blob file</source>
        <translation>ligne %1 : le champ %2 pointe hors du fichier de blobs</translation>
    </message>
    <message>
        <source>row %1: the blob of field %2 cannot be read</source>
        <translation>ligne %1 : le blob du champ %2 ne peut pas être lu</translation>
    </message>
    <message>
        <source>it gave %1 of the %2 rows its header counts</source>
        <translation>il a donné %1 des %2 lignes que compte son en-tête</translation>
    </message>
    <message>
        <source>The balances of the books could not be explained: %1</source>
        <translation>Les soldes des livres n&apos;ont pas pu être expliqués : %1</translation>
    </message>
</context>
</TS>
